// Little-endian fields of the game's binary files, put into and taken from
// byte buffers so every field lands at its own offset whatever the host.
//
// A record lists its fields once, in file order, in a template that runs
// over a writer or a reader:
//
//   template <class Io, class Self> static void Fields(Io& io, Self& self) {
//     io.Field(self.m_count), io.Field(self.m_pos), io.Field(self.m_table);
//   }
//
// and saves with WriteFields, loads with ReadFields. Both directions walk
// the same list, so they cannot drift apart. A field may be an int, a
// float, a byte, a Vec3, an array of any of these, or a record with a list
// of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/framework/Vec3.h"

inline void PutInt32(unsigned char* p, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  p[0] = static_cast<unsigned char>(u);
  p[1] = static_cast<unsigned char>(u >> 8);
  p[2] = static_cast<unsigned char>(u >> 16);
  p[3] = static_cast<unsigned char>(u >> 24);
}

inline int32_t GetInt32(const unsigned char* p) {
  uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  return static_cast<int32_t>(u);
}

inline void PutFloat(unsigned char* p, float v) {
  int32_t w;
  std::memcpy(&w, &v, 4);
  PutInt32(p, w);
}

inline float GetFloat(const unsigned char* p) {
  const int32_t w = GetInt32(p);
  float v;
  std::memcpy(&v, &w, 4);
  return v;
}

// Puts a record's fields one after another into a buffer.
class FieldWriter {
 public:
  explicit FieldWriter(unsigned char* out) : m_start(out), m_p(out) {}

  void Field(const int32_t& v) { PutInt32(Take(4), v); }
  void Field(const float& v) { PutFloat(Take(4), v); }
  void Field(const unsigned char& v) { *Take(1) = v; }
  void Field(const Vec3& v) { Field(v.x), Field(v.y), Field(v.z); }
  template <class T, size_t N>
  void Field(const T (&a)[N]) {
    for (const T& e : a) Field(e);
  }
  // A record of its own inside this one.
  template <class R>
  void Field(const R& r) {
    R::Fields(*this, r);
  }

  size_t Size() const { return static_cast<size_t>(m_p - m_start); }

 private:
  unsigned char* Take(size_t n) {
    unsigned char* at = m_p;
    m_p += n;
    return at;
  }
  unsigned char* m_start;
  unsigned char* m_p;
};

// Takes a record's fields from a buffer in the same order.
class FieldReader {
 public:
  explicit FieldReader(const unsigned char* in) : m_start(in), m_p(in) {}

  void Field(int32_t& v) { v = GetInt32(Take(4)); }
  void Field(float& v) { v = GetFloat(Take(4)); }
  void Field(unsigned char& v) { v = *Take(1); }
  void Field(Vec3& v) { Field(v.x), Field(v.y), Field(v.z); }
  template <class T, size_t N>
  void Field(T (&a)[N]) {
    for (T& e : a) Field(e);
  }
  template <class R>
  void Field(R& r) {
    R::Fields(*this, r);
  }

  size_t Size() const { return static_cast<size_t>(m_p - m_start); }

 private:
  const unsigned char* Take(size_t n) {
    const unsigned char* at = m_p;
    m_p += n;
    return at;
  }
  const unsigned char* m_start;
  const unsigned char* m_p;
};

// Counts a record's bytes without touching any buffer.
class FieldSizer {
 public:
  void Field(const int32_t&) { m_size += 4; }
  void Field(const float&) { m_size += 4; }
  void Field(const unsigned char&) { m_size += 1; }
  void Field(const Vec3&) { m_size += 12; }
  template <class T, size_t N>
  void Field(const T (&a)[N]) {
    for (const T& e : a) Field(e);
  }
  template <class R>
  void Field(const R& r) {
    R::Fields(*this, r);
  }
  size_t Size() const { return m_size; }

 private:
  size_t m_size = 0;
};

// The record's bytes; returns how many its list holds.
template <class R>
size_t WriteFields(const R& r, unsigned char* out) {
  FieldWriter w(out);
  R::Fields(w, r);
  return w.Size();
}

template <class R>
size_t ReadFields(R& r, const unsigned char* in) {
  FieldReader rd(in);
  R::Fields(rd, r);
  return rd.Size();
}

template <class R>
size_t FieldListSize(const R& r) {
  FieldSizer s;
  R::Fields(s, r);
  return s.Size();
}
