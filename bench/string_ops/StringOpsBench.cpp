// Kivo string operations against std::string (8-bit) and std::u16string (16-bit).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cwctype>
#include <string>
#include <type_traits>

#include "StringBenchSupport.h"

namespace {

using namespace kivo::bench;

constexpr int kPieces = 100;

// Ten characters; the 16-bit piece holds one that needs 16 bits.
template <typename Char>
Std<Char> Piece() {
  // The branch is chosen at compile time because the two literals have different types and only
  // one converts to the return type.
  if constexpr (std::is_same_v<Char, char>) {
    return "0123456789";
  } else {
    // Nine digits and one 16-bit unit above 255, so this piece is also ten units long and 100 of
    // them make 1,000 in either width.
    return u"012345678\u263A";
  }
}

// --- building from 100 pieces of 10 characters: appended, or each inserted
// into the middle -----------------------------------------------------------

// Builds a Kivo string from the pieces, `add` placing each one.
template <typename Char, typename Add>
void BuildKivo(benchmark::State& state, Add add) {
  // The piece is made before the loop; creating, filling and releasing the string are all timed.
  // Since Add is a template parameter, the compiler can inline the lambda.
  const Std<Char> piece = Piece<Char>();
  for (auto _ : state) {
    IString* string = MakeString<Char>("");
    for (int i = 0; i < kPieces; ++i) add(string, piece.c_str());
    benchmark::DoNotOptimize(string->GetLength());
    string->Release();
  }
}
template <typename Char, typename Add>
void BuildStd(benchmark::State& state, Add add) {
  // The string is destroyed at the end of each round, inside the timing, to match the Release in
  // BuildKivo.
  const Std<Char> piece = Piece<Char>();
  for (auto _ : state) {
    Std<Char> string;
    for (int i = 0; i < kPieces; ++i) add(string, piece);
    benchmark::DoNotOptimize(string.data());
  }
}

template <typename Char>
void BM_Append_Kivo(benchmark::State& state) {
  BuildKivo<Char>(state, [](IString* string, const Char* piece) {
    // kAll takes the piece up to its end, so no length is passed; the std side's piece already
    // carries its own.
    string->AppendText(piece, 0, kAll, kWideFlag<Char>);
  });
}
template <typename Char>
void BM_Append_Std(benchmark::State& state) {
  BuildStd<Char>(state, [](Std<Char>& string, const Std<Char>& piece) { string += piece; });
}
template <typename Char>
void BM_InsertMiddle_Kivo(benchmark::State& state) {
  BuildKivo<Char>(state, [](IString* string, const Char* piece) {
    // The middle is worked out again for each piece: positions 0, 5, 10 and so on up to 495, when
    // 990 characters are in place. About half the text has to move each time.
    string->InsertText(string->GetLength() / 2, piece, 0, kAll, kWideFlag<Char>);
  });
}
template <typename Char>
void BM_InsertMiddle_Std(benchmark::State& state) {
  BuildStd<Char>(state, [](Std<Char>& string, const Std<Char>& piece) {
    string.insert(string.size() / 2, piece);
  });
}

// --- Find: a pattern that occurs only at the end of 4,000 characters --------

const std::string kHaystack = Prose(4000, 1);
// The pattern's length is the benchmark's argument; it is the end of the text.
std::string Needle(int64_t length) { return kHaystack.substr(kHaystack.size() - length); }

template <typename Char>
void BM_Find_Kivo(benchmark::State& state) {
  IString* string = MakeString<Char>(kHaystack);
  // The argument sets only the needle's length; the text stays at 4,000 characters. A needle of 64
  // starts at 3936.
  const Std<Char> needle = Convert<Char>(Needle(state.range(0)));
  uint32_t position = 0;
  for (auto _ : state) {
    string->FindText(needle.c_str(), 0, kAll, kWideFlag<Char>, &position);
    benchmark::DoNotOptimize(position);
  }
  string->Release();
}
template <typename Char>
void BM_Find_Std(benchmark::State& state) {
  const Std<Char> haystack = Convert<Char>(kHaystack);
  const Std<Char> needle = Convert<Char>(Needle(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(haystack.find(needle));
}

// --- FindFirstOf: a set of 10 characters found only at the end --------------

const std::string kLetters = Prose(1000, 2) + "Q";
// Prose yields only lowercase letters and blanks, so none of these capitals occurs before the
// closing Q, and the match is at index 1000.
const std::string kSet = "QRSTUVWXYZ";

template <typename Char>
void BM_FindFirstOf_Kivo(benchmark::State& state) {
  IString* string = MakeString<Char>(kLetters);
  // FindFirstOf takes no width flag and gets its set as 16-bit text for both widths. The std side
  // uses a set of the string's own width.
  const std::u16string set = Convert<char16_t>(kSet);
  uint32_t position = 0;
  for (auto _ : state) {
    string->FindFirstOf(set.c_str(), 0, kAll, &position);
    benchmark::DoNotOptimize(position);
  }
  string->Release();
}
template <typename Char>
void BM_FindFirstOf_Std(benchmark::State& state) {
  const Std<Char> letters = Convert<Char>(kLetters);
  const Std<Char> set = Convert<Char>(kSet);
  for (auto _ : state) benchmark::DoNotOptimize(letters.find_first_of(set));
}

// --- Compare of two equal strings of 1,000 characters -----------------------

const std::string kThousand = Prose(1000, 3);

template <typename Char>
void BM_Compare_Kivo(benchmark::State& state) {
  // Two separate objects with equal text: the comparison cannot be settled by the same pointer or
  // by an early difference.
  IString* a = MakeString<Char>(kThousand);
  IString* b = MakeString<Char>(kThousand);
  for (auto _ : state) benchmark::DoNotOptimize(a->Compare(b, kAll));
  a->Release();
  b->Release();
}
template <typename Char>
void BM_Compare_Std(benchmark::State& state) {
  const Std<Char> a = Convert<Char>(kThousand);
  const Std<Char> b = Convert<Char>(kThousand);
  for (auto _ : state) benchmark::DoNotOptimize(a.compare(b));
}

// --- ChangeCase of 1,000 characters, upper and lower in turn ----------------

template <typename Char>
void BM_ChangeCase_Kivo(benchmark::State& state) {
  IString* string = MakeString<Char>(kThousand);
  uint32_t upper = 0;
  for (auto _ : state) {
    // The flag alternates 1, 0, 1, so each round finds letters to change. With a fixed flag, the
    // rounds after the first would meet text already in the wanted case.
    string->ChangeCase(upper ^= 1);
    // The changed text is not read afterwards, so this makes the compiler treat the writes as
    // needed.
    benchmark::ClobberMemory();
  }
  string->Release();
}
// The usual way: std::toupper per byte, std::towupper per 16-bit unit.
template <typename Char>
void BM_ChangeCase_Std(benchmark::State& state) {
  Std<Char> string = Convert<Char>(kThousand);
  bool upper = false;
  for (auto _ : state) {
    upper = !upper;
    std::transform(string.begin(), string.end(), string.begin(), [upper](Char c) {
      if constexpr (std::is_same_v<Char, char>) {
        // std::toupper and std::tolower are defined for unsigned char values and EOF only; a
        // negative char passed directly would be undefined behaviour.
        const auto byte = static_cast<unsigned char>(c);
        return static_cast<Char>(upper ? std::toupper(byte) : std::tolower(byte));
      } else {
        return static_cast<Char>(upper ? std::towupper(c) : std::towlower(c));
      }
    });
    benchmark::ClobberMemory();
  }
}

}  // namespace

// Registers both sides for both widths, so that each Kivo result is followed by its std
// counterpart. The last line has no semicolon because the use supplies it.
#define KIVO_SIDE_BY_SIDE(name)              \
  BENCHMARK_TEMPLATE(name##_Kivo, char);     \
  BENCHMARK_TEMPLATE(name##_Std, char);      \
  BENCHMARK_TEMPLATE(name##_Kivo, char16_t); \
  BENCHMARK_TEMPLATE(name##_Std, char16_t)

KIVO_SIDE_BY_SIDE(BM_Append);
KIVO_SIDE_BY_SIDE(BM_InsertMiddle);
// Written out instead of using the macro, because each registration needs its own needle lengths
// and the benchmark reads range(0).
BENCHMARK_TEMPLATE(BM_Find_Kivo, char)->Arg(4)->Arg(64);
BENCHMARK_TEMPLATE(BM_Find_Std, char)->Arg(4)->Arg(64);
BENCHMARK_TEMPLATE(BM_Find_Kivo, char16_t)->Arg(4)->Arg(64);
BENCHMARK_TEMPLATE(BM_Find_Std, char16_t)->Arg(4)->Arg(64);
KIVO_SIDE_BY_SIDE(BM_FindFirstOf);
KIVO_SIDE_BY_SIDE(BM_Compare);
KIVO_SIDE_BY_SIDE(BM_ChangeCase);
