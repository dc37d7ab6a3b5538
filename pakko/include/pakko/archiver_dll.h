// The whole behaviour of the DLL behind its exports, free of Windows types: one object per
// process holds the back-end binding; every export maps onto one operation here.
#pragma once

#include <cstdint>
#include <string>

#include "pakko/back_end.h"
#include "pakko/call.h"
#include "pakko/self_extractor.h"

namespace pakko {

inline constexpr int kBackEndMissing = 32811;  // 0x802B: the back end cannot be bound
inline constexpr int kNotSupported = 32796;    // 0x801C: unsupported command or option
inline constexpr char kNotFoundText[] = "not found '7-zip32.DLL'...";
inline constexpr char kNotFoundCaption[] = "UnPakko.DLL";

// The value that an enumeration call returns when the back end cannot answer it.
inline constexpr int kEnumerationError = -1;

class ArchiverDll {
 public:
  ArchiverDll(std::string backEndName, ShowMessage show);

  bool BindBackEnd();
  void ReleaseBackEnd() { backEnd_.Release(); }
  bool IsBound() const { return backEnd_.IsBound(); }

  // Command entries.
  int Zip(Window owner, const char* commandLine, char* output, std::uint32_t size);
  int UnZip(Window owner, const char* commandLine, char* output, std::uint32_t size);

  // Answered by the DLL, binding first where the interface asks for it.
  static int QueryFunctionList(int function);
  int QueryOpenFunctionList(int function) const;
  int QueryEncryption();
  int GetRunning();
  int ConfigDialog(Window owner, char* buffer, int mode);

  // Enumeration.
  int CheckArchive(const char* name, int mode);
  int GetFileCount(const char* name);
  ArchiveHandle OpenArchive(Window owner, const char* name);
  int FindFirst(ArchiveHandle archive, const char* wildcard, void* record);
  int FindNext(ArchiveHandle archive, void* record);
  int GetFileName(ArchiveHandle archive, char* buffer, int size);
  int GetArcRatio(ArchiveHandle archive);
  int GetRatio(ArchiveHandle archive);

  // Forwarding without a binding attempt: the entry point's result, or a zero value when
  // the back end is unbound or lacks the entry point.
  template <typename R, typename... Args>
  R Forward(Entry entry, Args... args) const {
    auto fn = backEnd_.Get<R(PAKKO_CALL*)(Args...)>(entry);
    return fn ? fn(args...) : R{};
  }

 private:
  int Ratio(ArchiveHandle archive, Entry original, Entry compressed) const;
  void PostProcess(ArchiveHandle archive, void* record) const;

  std::string backEndName_;
  ShowMessage show_;
  BackEnd backEnd_;
};

}  // namespace pakko
