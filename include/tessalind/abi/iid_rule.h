// The name-based IID rule, evaluated at compile time.
//
// Windows Runtime parameterised interfaces (IReference<T>, IVector<T>, ...) have no IID
// of their own: each instance's IID is the RFC 4122 version 5 (SHA-1) UUID of its type
// signature in the namespace {11F47AD5-7B73-42C0-ABAE-878B1E16ADEE}. The component's own
// interfaces use the same function of their full name (for example
// "Quorvantel.Tessalind.WinRT.__IMatrixPublicNonVirtuals"); their values are frozen as
// literals in the component header, and the tests check them against this rule.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "tessalind/abi/com.h"

namespace tessalind::iid_rule {

using Digest = std::array<std::uint8_t, 20>;

constexpr std::uint32_t rotate_left(std::uint32_t value, int bits) {
  return (value << bits) | (value >> (32 - bits));
}

// SHA-1 of prefix followed by text (the namespace bytes, then the UTF-8 name).
constexpr Digest sha1(const std::array<std::uint8_t, 16>& prefix, std::string_view text) {
  const std::uint64_t length = 16 + text.size();
  const std::uint64_t padded = ((length + 8) / 64 + 1) * 64;
  auto byte_at = [&](std::uint64_t i) -> std::uint8_t {
    if (i < 16) return prefix[i];
    if (i < length) return static_cast<std::uint8_t>(text[i - 16]);
    if (i == length) return 0x80;
    if (i >= padded - 8) return static_cast<std::uint8_t>((length * 8) >> (8 * (padded - 1 - i)));
    return 0;
  };
  std::uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  for (std::uint64_t block = 0; block < padded; block += 64) {
    std::uint32_t w[80] = {};
    for (std::uint64_t t = 0; t < 16; ++t)
      for (std::uint64_t b = 0; b < 4; ++b) w[t] = (w[t] << 8) | byte_at(block + 4 * t + b);
    for (int t = 16; t < 80; ++t) w[t] = rotate_left(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int t = 0; t < 80; ++t) {
      std::uint32_t f = 0, k = 0;
      if (t < 20) {
        f = (b & c) | (~b & d);
        k = 0x5A827999;
      } else if (t < 40) {
        f = b ^ c ^ d;
        k = 0x6ED9EBA1;
      } else if (t < 60) {
        f = (b & c) | (b & d) | (c & d);
        k = 0x8F1BBCDC;
      } else {
        f = b ^ c ^ d;
        k = 0xCA62C1D6;
      }
      const std::uint32_t next = rotate_left(a, 5) + f + e + k + w[t];
      e = d;
      d = c;
      c = rotate_left(b, 30);
      b = a;
      a = next;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
  }
  Digest digest{};
  for (std::size_t i = 0; i < 20; ++i) digest[i] = static_cast<std::uint8_t>(h[i / 4] >> (24 - 8 * (i % 4)));
  return digest;
}

constexpr std::array<std::uint8_t, 16> windows_runtime_namespace = {
    0x11, 0xF4, 0x7A, 0xD5, 0x7B, 0x73, 0x42, 0xC0, 0xAB, 0xAE, 0x87, 0x8B, 0x1E, 0x16, 0xAD, 0xEE};

// The version 5 UUID of name (a parameterised type signature, or an interface's full name).
constexpr GUID name_based_iid(std::string_view name) {
  const Digest d = sha1(windows_runtime_namespace, name);
  GUID g{};
  g.Data1 = (std::uint32_t{d[0]} << 24) | (std::uint32_t{d[1]} << 16) | (std::uint32_t{d[2]} << 8) | d[3];
  g.Data2 = static_cast<std::uint16_t>((d[4] << 8) | d[5]);
  g.Data3 = static_cast<std::uint16_t>((((d[6] << 8) | d[7]) & 0x0FFF) | 0x5000);
  g.Data4[0] = static_cast<std::uint8_t>((d[8] & 0x3F) | 0x80);
  for (std::size_t i = 1; i < 8; ++i) g.Data4[i] = d[8 + i];
  return g;
}

// A fixed-capacity compile-time string, for building type signatures from parts.
template <std::size_t N>
struct Signature {
  char text[N + 1] = {};
  static constexpr std::size_t size = N;
  constexpr Signature() = default;
  constexpr Signature(const char (&literal)[N + 1]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = literal[i];
  }
  constexpr std::string_view view() const { return {text, N}; }
};
template <std::size_t N>
Signature(const char (&)[N]) -> Signature<N - 1>;

template <std::size_t A, std::size_t B>
constexpr Signature<A + B> operator+(const Signature<A>& a, const Signature<B>& b) {
  Signature<A + B> out;
  for (std::size_t i = 0; i < A; ++i) out.text[i] = a.text[i];
  for (std::size_t i = 0; i < B; ++i) out.text[A + i] = b.text[i];
  return out;
}

constexpr char hex_digit(unsigned value) { return "0123456789abcdef"[value & 0xF]; }

// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" in lower case, as signatures spell a GUID.
constexpr Signature<38> guid_signature(const GUID& g) {
  Signature<38> s;
  std::size_t at = 0;
  auto put_hex = [&](std::uint64_t value, int digits) {
    for (int i = digits - 1; i >= 0; --i) s.text[at++] = hex_digit(static_cast<unsigned>(value >> (4 * i)));
  };
  s.text[at++] = '{';
  put_hex(g.Data1, 8);
  s.text[at++] = '-';
  put_hex(g.Data2, 4);
  s.text[at++] = '-';
  put_hex(g.Data3, 4);
  s.text[at++] = '-';
  put_hex(g.Data4[0], 2);
  put_hex(g.Data4[1], 2);
  s.text[at++] = '-';
  for (int i = 2; i < 8; ++i) put_hex(g.Data4[i], 2);
  s.text[at++] = '}';
  return s;
}

}  // namespace tessalind::iid_rule
