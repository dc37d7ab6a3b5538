#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "archive_layout.h"
#include "bit_writer.h"
#include "code_lengths.h"
#include "codes.h"
#include "history.h"
#include "match_finder.h"
#include "password.h"
#include "qhpack/writer.h"
#include "tokens.h"

namespace qhpack {
namespace {

constexpr std::uint64_t kMaxDecoded = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// Everything the caller hands in is checked here, once.
bool Validate(const std::vector<Entry>& entries, const Options& options, std::uint64_t& directorySize,
              std::string* error) {
  if (entries.size() > kMaxDecoded / 9) return Fail(error, "too many entries");
  if (options.password.find('\0') != std::string::npos)
    return Fail(error, "the password contains a zero byte, which no reader can be given");
  std::uint64_t total = 0;
  directorySize = 0;
  for (const Entry& entry : entries) {
    if (entry.name.find('\0') != std::string::npos)
      return Fail(error, "the entry name contains a zero byte: " + entry.name.substr(0, entry.name.find('\0')));
    if (entry.data.size() > kMaxDecoded) return Fail(error, "the entry is larger than 2^31 - 1 bytes: " + entry.name);
    directorySize += 8 + entry.name.size() + 1;
    total += entry.data.size();
    if (directorySize + total > kMaxDecoded)
      return Fail(error, "the archive would decode to more than 2^31 - 1 bytes");
  }
  return true;
}

std::vector<std::uint8_t> DirectoryBlock(const std::vector<Entry>& entries, std::size_t size) {
  std::vector<std::uint8_t> block;
  block.reserve(size);
  for (const Entry& entry : entries) PutBigEndian32(block, static_cast<std::uint32_t>(entry.data.size()));
  for (const Entry& entry : entries) PutBigEndian32(block, static_cast<std::uint32_t>(entry.time));
  for (const Entry& entry : entries) {
    block.insert(block.end(), entry.name.begin(), entry.name.end());
    block.push_back(0);
  }
  return block;
}

// The data blocks, cut the way the reader cuts them: entries join the block at hand in
// directory order for as long as its total stays at or below the largest entry size.
void TokenizeData(const std::vector<Entry>& entries, bool literalsOnly, History& history, TokenList& tokens) {
  std::size_t maxSize = 0;
  for (const Entry& entry : entries) maxSize = std::max(maxSize, entry.data.size());
  std::vector<std::uint8_t> joined;
  std::size_t first = 0;
  while (first < entries.size()) {
    std::size_t total = entries[first].data.size();
    std::size_t end = first + 1;
    while (end < entries.size() && total + entries[end].data.size() <= maxSize) total += entries[end++].data.size();
    const std::uint8_t* data;
    if (end - first == 1 || total == entries[first].data.size()) {
      data = entries[first].data.data();  // the other entries of the block are empty
    } else {
      joined.clear();
      for (std::size_t i = first; i < end; ++i) joined.insert(joined.end(), entries[i].data.begin(), entries[i].data.end());
      data = joined.data();
    }
    TokenizeBlock(data, static_cast<std::int32_t>(total), literalsOnly, history, tokens);
    first = end;
  }
}

void PutTokens(const TokenList& tokens, const std::vector<Code>& symbolCodes, const std::vector<Code>& lengthCodes,
               BitWriter& bits) {
  auto put = [&bits](const Code& code) { bits.Put(code.bits >> (32 - code.length), code.length); };
  tokens.ForEach([&](int symbol, std::uint32_t value) {
    put(symbolCodes[static_cast<std::size_t>(symbol)]);
    if (symbol >= kRepeatBase) return;
    if (value < static_cast<std::uint32_t>(kEscapeSymbol)) {
      put(lengthCodes[value]);
      return;
    }
    // Escape: a 5-bit width w - 1, then the value in w bits.
    int width = 32;
    while (width > 1 && !(value >> (width - 1))) --width;
    put(lengthCodes[kEscapeSymbol]);
    bits.Put(static_cast<std::uint32_t>(width - 1), 5);
    bits.Put(value, width);
  });
}

}  // namespace

bool WriteArchive(const std::vector<Entry>& entries, const Options& options, std::vector<std::uint8_t>& out,
                  std::string* error) {
  out.clear();
  std::uint64_t directorySize = 0;
  if (!Validate(entries, options, directorySize, error)) return false;

  std::uint64_t dataSize = 0;
  for (const Entry& entry : entries) dataSize += entry.data.size();
  const std::vector<std::uint8_t> directory = DirectoryBlock(entries, static_cast<std::size_t>(directorySize));

  auto history = std::make_unique<History>();
  TokenList tokens;
  TokenizeBlock(directory.data(), static_cast<std::int32_t>(directory.size()), options.literalsOnly, *history, tokens);
  TokenizeData(entries, options.literalsOnly, *history, tokens);

  std::vector<std::uint64_t> symbolCounts(kTokenSymbols, 0), lengthCounts(kLengthSymbols, 0);
  tokens.ForEach([&](int symbol, std::uint32_t value) {
    ++symbolCounts[static_cast<std::size_t>(symbol)];
    if (symbol < kRepeatBase) ++lengthCounts[std::min<std::uint32_t>(value, kEscapeSymbol)];
  });
  const std::vector<std::uint8_t> symbolLengths = LimitedCodeLengths(symbolCounts, kWriterCodeLimit);
  const std::vector<std::uint8_t> lengthLengths = LimitedCodeLengths(lengthCounts, kWriterCodeLimit);
  const std::vector<Code> symbolCodes = CodesForLengths(symbolLengths);
  const std::vector<Code> lengthCodes = CodesForLengths(lengthLengths);

  std::vector<std::uint8_t> archive;
  const PasswordKey key = options.password.empty() ? PasswordKey{} : DerivePasswordKey(options.password);
  const char magic[6] = {'q', 'h', '0', '1', '0', '6'};
  archive.insert(archive.end(), magic, magic + 6);
  archive.push_back(options.password.empty() ? 0 : kPasswordFlag);
  archive.push_back(options.password.empty() ? 0 : key.checkByte);
  PutBigEndian32(archive, static_cast<std::uint32_t>(directorySize + dataSize));
  PutBigEndian32(archive, static_cast<std::uint32_t>(directorySize));
  PutBigEndian32(archive, static_cast<std::uint32_t>(entries.size()));

  BitWriter bits(archive);
  for (std::uint8_t length : symbolLengths) bits.Put(length, 5);
  for (std::uint8_t length : lengthLengths) bits.Put(length, 5);
  PutTokens(tokens, symbolCodes, lengthCodes, bits);
  bits.Flush();

  if (!options.password.empty()) Scramble(key.key, archive.data() + kHeaderSize, archive.size() - kHeaderSize);

  if (options.sfxStub.empty()) {
    out = std::move(archive);
    return true;
  }
  if (archive.size() > std::numeric_limits<std::uint32_t>::max())
    return Fail(error, "the archive is too large for a self-extracting program");
  out.reserve(options.sfxStub.size() + archive.size() + kTrailerSize);
  out.insert(out.end(), options.sfxStub.begin(), options.sfxStub.end());
  out.insert(out.end(), archive.begin(), archive.end());
  PutBigEndian32(out, static_cast<std::uint32_t>(archive.size()));
  return true;
}

}  // namespace qhpack
