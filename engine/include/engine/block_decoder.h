// Decodes one block at a time into the caller's buffer.
//
// Per context byte c, a ring of 256 history slots remembers where earlier tokens that
// followed a byte c began, and how long they were. Tokens: literal bytes, new matches
// (a slot and an explicit length) and repeat matches (a slot and the length it holds).
// Every block starts with an empty history; the bit stream and the code tables run on.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/input_stream.h"
#include "engine/symbol_decoder.h"

namespace engine {

class BlockDecoder {
 public:
  static constexpr int kSlotsPerContext = 256;
  static constexpr int kContexts = 256;

  // Results of DecodeUpTo.
  static constexpr int kOk = 0;
  static constexpr int kPastEnd = 1;      // a match would run past the end of the block
  static constexpr int kBadReference = 2;  // an empty slot was used, or bits matched no code
  // The buffer is full before the block is: GrowOutput, then DecodeUpTo again. Only with
  // a buffer given a capacity below the block size.
  static constexpr int kNeedRoom = 3;

  // Creates the symbol decoder, which reads the code tables from the stream at once.
  explicit BlockDecoder(InputStream& source);
  ~BlockDecoder();
  BlockDecoder(const BlockDecoder&) = delete;
  BlockDecoder& operator=(const BlockDecoder&) = delete;

  // False when the history could not be allocated; such a decoder decodes nothing.
  bool ready() const { return slots_ != nullptr; }

  // Starts a new block of `size` bytes in `buffer` (at least `size` bytes, owned by the
  // caller) with an empty history. A negative size counts as 0. The buffer is not cleared.
  void SetOutput(std::uint8_t* buffer, std::int32_t size);
  // The same with a buffer of only `capacity` bytes so far (0 ... size), for a block whose
  // size is only a promise: the buffer then grows with what the tokens really produce.
  void SetOutput(std::uint8_t* buffer, std::int32_t size, std::int32_t capacity);
  // After kNeedRoom: `buffer` now holds the bytes produced so far (it may have moved) and
  // has room for `capacity` bytes (at most blockSize()).
  void GrowOutput(std::uint8_t* buffer, std::int32_t capacity);

  // Decodes tokens until produced() reaches min(end, blockSize()); the last token may
  // run beyond `end`, never beyond blockSize(). Returns kOk, kPastEnd or kBadReference,
  // or kNeedRoom when the next bytes do not fit the buffer's capacity (a match that does
  // not fit is kept and finished by the next call). A call that used a filler bit (the
  // stream ended inside a code) returns kBadReference, whatever else it did.
  // A block may be decoded in several calls with growing ends; the bytes are the same.
  int DecodeUpTo(std::int64_t end);

  // Relative slot s (0 ... 255, 255 the newest) of the current context, the byte at the
  // context position: where its token began (-1 while empty) and its length (0 then).
  std::int32_t SlotSource(int s) const;
  std::int32_t SlotLength(int s) const;

  std::int32_t produced() const { return produced_; }
  std::int32_t blockSize() const { return blockSize_; }
  std::int32_t capacity() const { return capacity_; }
  SymbolDecoder& symbols() { return symbols_; }

 private:
  // An empty slot is all zero bits. No recorded token begins at position 0 (the block's
  // first token is never recorded), so a source of 0 is free to mean empty; and zero
  // bits are what fresh memory from calloc holds without being touched.
  struct Slot {
    std::int32_t source;  // where the recorded token began; 0 while empty
    std::int32_t length;  // its length; 0 while empty
  };
  static void Empty(Slot* first, std::size_t count) { std::memset(first, 0, count * sizeof(Slot)); }
  struct FreeSlots {
    void operator()(Slot* slots) const { std::free(slots); }
  };

  // Decodes the first token of a block; false (with the result in failure_) when it is
  // not a literal.
  bool DecodeFirstToken();
  // Copies the match that waited for room; false while it still does not fit.
  bool FinishPendingMatch();
  // A call's result once the tokens are done: a code error or a used filler bit turns
  // kOk and kNeedRoom into kBadReference.
  int Settle(int result) const {
    if (result == kPastEnd || result == kBadReference) return result;
    return symbols_.codeError() || symbols_.reader().overran() ? kBadReference : result;
  }
  // Empties the slots the last block filled. A ring fills from slot 0 upwards and only
  // wraps once full, so its filled slots are the first min(records, 256): the cost is a
  // look at each context's count and a store per record made, not the whole table.
  void EmptyUsedSlots();

  SymbolDecoder symbols_;
  // kContexts * kSlotsPerContext slots, every one empty between blocks: an empty slot is
  // then told by its source alone, which the decoding loop reads anyway.
  std::unique_ptr<Slot[], FreeSlots> slots_;
  // Records made per context in this block, modulo 65536; the low 8 bits are the slot
  // the next record goes to. Exact unless the block has more than 65536 tokens.
  std::uint16_t records_[kContexts] = {};
  std::uint8_t* output_ = nullptr;
  std::int32_t blockSize_ = 0;
  std::int32_t capacity_ = 0;  // bytes the buffer has room for, at most blockSize_
  std::int32_t produced_ = 0;
  // A match decoded and recorded, whose bytes wait for room: copied from pendingSource_
  // to produced_ once the buffer has grown.
  std::int32_t pendingSource_ = 0;
  std::int32_t pendingLength_ = 0;
  int failure_ = kOk;
};

}  // namespace engine
