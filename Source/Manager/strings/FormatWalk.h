// WalkFormat: the one reading of a format that Format's sizing and emitting passes share.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "strings/FormatArguments.h"
#include "strings/FormatDirective.h"

namespace kivo {

// Walks the NUL-terminated format and hands each piece to the sink, which
// either counts it or writes it. Both passes go through here, so they
// cannot disagree on what a format means or which slot an argument is in.
//
// A Sink has:
//   Literal(const char16_t* text, size_t count)  the format's own characters
//   Character(const FormatSpec&, char16_t code, bool widens)     c and C
//   Signed(const FormatSpec&, int32_t)                           d
//   Unsigned / Octal(const FormatSpec&, uint32_t)                u and o
//   Hex(const FormatSpec&, uint32_t, bool upperCase)             x and X
//   Text(const FormatSpec&, const TextView&)                     s, S and z
//
// Every valid directive takes the next slot, '%%' and the empty one at
// the end included, but only the conversions that use a slot read it; an
// invalid one takes none and its '%' is written as text.
template <typename Sink>
void WalkFormat(const char16_t* format, FormatArguments& arguments, Sink& sink) {
  uint32_t slot = 0;
  const char16_t* p = format;
  for (;;) {
    const char16_t* run = p;
    while (*p != u'%' && *p != 0) ++p;
    if (p != run) sink.Literal(run, static_cast<size_t>(p - run));
    if (*p == 0) return;

    FormatSpec spec;
    if (ParseFormatSpec(p + 1, spec) != 0) {
      sink.Literal(p, 1);
      ++p;
      continue;
    }
    const char16_t* percent = p;
    p += spec.specLength + 1;
    const uint32_t index = slot++;
    switch (spec.conversion) {
      case u' ':
        return;  // the format ended inside the directive
      case u'%':
        sink.Literal(percent, 1);
        break;
      case u'c':
      case u'C':
        sink.Character(spec, static_cast<char16_t>(arguments.Integer(index)),
                       spec.conversion == u'C');
        break;
      case u'd':
        sink.Signed(spec, static_cast<int32_t>(arguments.Integer(index)));
        break;
      case u'u':
        sink.Unsigned(spec, arguments.Integer(index));
        break;
      case u'o':
        sink.Octal(spec, arguments.Integer(index));
        break;
      case u'x':
      case u'X':
        sink.Hex(spec, arguments.Integer(index), spec.conversion == u'X');
        break;
      case u's':
        sink.Text(spec, arguments.NarrowText(index));
        break;
      case u'S':
        sink.Text(spec, arguments.WideText(index));
        break;
      case u'z':
        sink.Text(spec, arguments.Object(index));
        break;
      default:
        assert(false && "ParseFormatSpec accepted an unknown conversion");
        break;
    }
  }
}

}  // namespace kivo
