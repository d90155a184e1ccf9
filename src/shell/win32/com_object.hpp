#pragma once
// Small COM helpers for the web-view host: a reference that releases what it
// holds, IUnknown for an object of one interface, and a handler object (one
// Invoke method) made from a function, as the runtime's completed and event
// handlers are.
#include <atomic>
#include <functional>
#include <utility>

#include <windows.h>
#include <unknwn.h>

namespace zw::win32 {

template <class Interface>
class ComRef {
 public:
  ComRef() = default;
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ComRef(ComRef&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  ComRef& operator=(ComRef&& other) noexcept {
    if (this != &other) {
      reset();
      pointer_ = std::exchange(other.pointer_, nullptr);
    }
    return *this;
  }
  ~ComRef() { reset(); }

  // Takes a new reference to `pointer`.
  static ComRef share(Interface* pointer) {
    ComRef ref;
    ref.pointer_ = pointer;
    if (pointer) pointer->AddRef();
    return ref;
  }

  void reset() {
    if (pointer_) std::exchange(pointer_, nullptr)->Release();
  }
  // For a method that hands out a new reference.
  Interface** put() {
    reset();
    return &pointer_;
  }
  Interface* get() const { return pointer_; }
  Interface* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  Interface* pointer_ = nullptr;
};

// IUnknown for an object of one interface: QueryInterface answers IUnknown
// and `iid`; the object starts with one reference and is deleted at the last
// Release.
template <class Interface, const IID& iid>
class ComUnknown : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID wanted, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(wanted, IID_IUnknown) || IsEqualIID(wanted, iid)) {
      *out = static_cast<Interface*>(this);
      this->AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ComUnknown() = default;
  virtual ~ComUnknown() = default;

 private:
  std::atomic<ULONG> references_{1};
};

// A handler object made with one reference, which the maker hands on or
// releases.
template <class Interface, const IID& iid, class... Args>
class ComHandler final : public ComUnknown<Interface, iid> {
 public:
  using Function = std::function<HRESULT(Args...)>;
  static ComRef<Interface> make(Function function) {
    ComRef<Interface> ref;
    *ref.put() = new ComHandler(std::move(function));
    return ref;
  }

  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return function_(args...); }

 private:
  explicit ComHandler(Function function) : function_(std::move(function)) {}

  Function function_;
};

}  // namespace zw::win32
