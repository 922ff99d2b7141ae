#pragma once
// The process-wide message sequence counter. Every message built takes the
// next number; every valid message received raises the counter past its
// number, so that both programs' counters move forward together and a later
// number means a later message of either side. Numbers are compared with
// serial-number arithmetic (a number is later than another when it is less
// than 2^31 ahead of it), so the counter may wrap without making every later
// message look old.
#include <cstdint>

// The counter starts at 1; 0 is never handed out by a fresh program.
constexpr std::uint32_t kFirstSequenceNumber = 1;
// A received number further ahead than this is not believed: it would throw
// the counter forward by days of play at once.
constexpr std::uint32_t kMaxSequenceJump = 1u << 24;

// Takes the counter's value and increments it.
std::uint32_t NextSequenceNumber();
// The value the next message takes.
std::uint32_t PeekSequenceNumber();
// Sets the counter (tests and benchmarks start from known values).
void SetSequenceNumber(std::uint32_t value);
// Whether a received number is plausible: not more than kMaxSequenceJump
// ahead of the counter.
bool IsPlausibleSequence(std::uint32_t received);
// Raises the counter to received + 1 when that is later.
void RaiseSequenceNumber(std::uint32_t received);

// Serial-number order: a is earlier than b.
constexpr bool SequenceBefore(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) < 0; }
// a is not earlier than b.
constexpr bool SequenceNotBefore(std::uint32_t a, std::uint32_t b) { return !SequenceBefore(a, b); }
