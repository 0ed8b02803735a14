// Base of the library's process-wide objects: records the one instance of T.
// The objects themselves are function-local statics in their GetInstance, so
// they are built on first use and destroyed at exit or unload in the reverse
// order of their construction.
#pragma once

namespace qor {

template <typename T>
class Singleton {
 protected:
  Singleton() = default;
  ~Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

  // The derived constructor records itself once it is built; its destructor
  // clears the record.
  static void SetInstance(T* instance) { ms_instance = instance; }

  static T* ms_instance;
};

template <typename T>
T* Singleton<T>::ms_instance = nullptr;

}  // namespace qor
