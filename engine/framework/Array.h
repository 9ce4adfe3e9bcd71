// The game's growable array with its own growth rule (small arrays grow by 4,
// large ones by an eighth, never more than 1024 slots at once).
//
// Elements are relocated with a flat byte copy when the storage moves, so only
// types that survive being moved bytewise may go in: plain data, pointers,
// String (a pointer and a length) and records made of those. Types that keep
// pointers into themselves, or standard containers, must not.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <list>
#include <map>
#include <new>
#include <set>
#include <string>
#include <type_traits>

// Types known to keep pointers into themselves, which a byte copy would break.
template <class T>
struct IsKnownSelfReferencing : std::false_type {};
template <class C, class Tr, class A>
struct IsKnownSelfReferencing<std::basic_string<C, Tr, A>> : std::true_type {};
template <class V, class A>
struct IsKnownSelfReferencing<std::list<V, A>> : std::true_type {};
template <class K, class V, class C, class A>
struct IsKnownSelfReferencing<std::map<K, V, C, A>> : std::true_type {};
template <class K, class C, class A>
struct IsKnownSelfReferencing<std::set<K, C, A>> : std::true_type {};
template <class F>
struct IsKnownSelfReferencing<std::function<F>> : std::true_type {};

template <class T>
inline void ConstructElements(T* p, int n) {
  if (n <= 0) return;
  std::memset(static_cast<void*>(p), 0, sizeof(T) * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) ::new (static_cast<void*>(p + i)) T();
}

template <class T>
inline void DestructElements(T* p, int n) {
  for (int i = 0; i < n; ++i) p[i].~T();
}

inline void ZeroPointers(void** p, int n) {
  if (n > 0) std::memset(p, 0, sizeof(void*) * static_cast<size_t>(n));
}

template <class T>
class Array {
  static_assert(!std::is_reference<T>::value, "Array elements are values");
  static_assert(!IsKnownSelfReferencing<T>::value,
                "Array moves elements bytewise; this type cannot be moved that way");

 public:
  Array() : m_pData(nullptr), m_nCount(0), m_nCapacity(0), m_nGrowBy(0) {}
  ~Array() {
    if (m_pData) {
      DestructElements(m_pData, m_nCount);
      FreeStorage(m_pData);
    }
  }
  Array(const Array&) = delete;
  Array& operator=(const Array&) = delete;

  int GetSize() const { return m_nCount; }
  int GetCount() const { return m_nCount; }
  T* GetData() { return m_pData; }
  const T* GetData() const { return m_pData; }

  T& ElementAt(int i) { return m_pData[i]; }
  const T& ElementAt(int i) const { return m_pData[i]; }
  T& operator[](int i) { return m_pData[i]; }
  const T& operator[](int i) const { return m_pData[i]; }

  // Returns false (and changes nothing) for a negative count or a size that
  // cannot be allocated.
  bool SetSize(int newCount, int growBy = -1) {
    if (growBy != -1) m_nGrowBy = growBy;
    if (newCount < 0) return false;
    if (newCount == 0) {
      if (m_pData) {
        DestructElements(m_pData, m_nCount);
        FreeStorage(m_pData);
      }
      m_pData = nullptr;
      m_nCount = m_nCapacity = 0;
      return true;
    }
    if (!m_pData) {
      T* block = AllocStorage(newCount);
      if (!block) return false;
      m_pData = block;
      ConstructElements(m_pData, newCount);
      m_nCount = m_nCapacity = newCount;
      return true;
    }
    if (newCount <= m_nCapacity) {
      if (newCount > m_nCount)
        ConstructElements(m_pData + m_nCount, newCount - m_nCount);
      else if (newCount < m_nCount)
        DestructElements(m_pData + newCount, m_nCount - newCount);
      m_nCount = newCount;
      return true;
    }
    int step = m_nGrowBy;
    if (step == 0) {
      step = m_nCount / 8;
      if (step < 4) step = 4;
      if (step > 1024) step = 1024;
    }
    long long wanted = static_cast<long long>(m_nCapacity) + step;
    int newCapacity = newCount;
    if (wanted > newCapacity) newCapacity = wanted > INT_MAX ? INT_MAX : static_cast<int>(wanted);
    T* block = AllocStorage(newCapacity);
    if (!block) return false;
    std::memcpy(static_cast<void*>(block), static_cast<const void*>(m_pData),
                sizeof(T) * static_cast<size_t>(m_nCount));
    ConstructElements(block + m_nCount, newCount - m_nCount);
    FreeStorage(m_pData);
    m_pData = block;
    m_nCount = newCount;
    m_nCapacity = newCapacity;
    return true;
  }

  // e may be an element of this array: growing would free it, so it is
  // copied first.
  int Add(const T& e) {
    int index = m_nCount;
    if (index < m_nCapacity) {
      if (!SetSize(m_nCount + 1)) return -1;
      m_pData[index] = e;
      return index;
    }
    T copy(e);
    if (!SetSize(m_nCount + 1)) return -1;
    m_pData[index] = copy;
    return index;
  }

  void SetAtGrow(int i, const T& e) {
    if (i < 0) return;
    if (i >= m_nCount) {
      T copy(e);
      if (!SetSize(i + 1)) return;
      m_pData[i] = copy;
      return;
    }
    m_pData[i] = e;
  }

  void InsertAt(int i, const T& source, int n = 1) {
    if (i < 0 || n <= 0) return;
    T e(source);
    if (i < m_nCount) {
      int oldCount = m_nCount;
      if (!SetSize(m_nCount + n)) return;
      // The n new slots at the end were just constructed; drop them before
      // their bytes are overwritten by the move.
      DestructElements(m_pData + oldCount, n);
      std::memmove(static_cast<void*>(m_pData + i + n), static_cast<const void*>(m_pData + i),
                   sizeof(T) * static_cast<size_t>(oldCount - i));
      ConstructElements(m_pData + i, n);
    } else {
      if (!SetSize(i + n)) return;
    }
    for (int k = 0; k < n; ++k) m_pData[i + k] = e;
  }

  void RemoveAt(int i, int n = 1) {
    if (i < 0 || n <= 0 || i + n > m_nCount) return;
    DestructElements(m_pData + i, n);
    int tail = m_nCount - i - n;
    if (tail > 0)
      std::memmove(static_cast<void*>(m_pData + i), static_cast<const void*>(m_pData + i + n),
                   sizeof(T) * static_cast<size_t>(tail));
    m_nCount -= n;
  }

  // For arrays of owned pointers to plain data: frees each pointee.
  void DeleteAll() {
    static_assert(std::is_pointer<T>::value, "DeleteAll is for arrays of owned pointers");
    for (int i = 0; i < m_nCount; ++i) delete m_pData[i];
    FreeStorage(m_pData);
    m_pData = nullptr;
    m_nCount = m_nCapacity = 0;
  }

  T* m_pData;
  int m_nCount;
  int m_nCapacity;
  int m_nGrowBy;

 private:
  static T* AllocStorage(int count) {
    if (count <= 0) return nullptr;
    if (static_cast<size_t>(count) > SIZE_MAX / sizeof(T)) return nullptr;
    return static_cast<T*>(::operator new(sizeof(T) * static_cast<size_t>(count), std::nothrow));
  }
  static void FreeStorage(T* p) { ::operator delete(static_cast<void*>(p)); }
};
