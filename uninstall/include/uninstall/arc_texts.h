// Identifiers of the string table and its English texts (the texts shown where the system
// has no resources). The resource script holds the same English texts and the Japanese ones.
#pragma once

#define IDS_ALREADY_DELETED 1
#define IDS_CANNOT_DELETE 2
#define IDS_DONE 3
#define IDS_DONE_AFTER_REBOOT 4

#define TEXT_ALREADY_DELETED "May be already deleted."
#define TEXT_CANNOT_DELETE "Can't delete files."
#define TEXT_DONE "Done."
#define TEXT_DONE_AFTER_REBOOT "Delete process will be complete after re-boot."
