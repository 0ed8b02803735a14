// The IUnknown and IDirect3DResource9 plumbing shared by buffers and
// textures. A resource holds a reference on its device, as in Direct3D, so
// the device (and its OpenGL context) outlives every resource made on it.
#pragma once
#include <d3d9.h>

#include <atomic>

namespace d3d9 {

void unbindResource(IDirect3DDevice9* device, IUnknown* resource);

template <typename Interface>
class Resource : public Interface {
 public:
  Resource(IDirect3DDevice9* device, D3DRESOURCETYPE type) : device_(device), type_(type) {
    if (device_) device_->AddRef();
  }

  HRESULT QueryInterface(REFIID, void** object) override {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    ULONG left = --references_;
    if (left == 0) {
      IDirect3DDevice9* device = device_;
      // The device's bindings hold no reference: drop them first.
      if (device) unbindResource(device, static_cast<IUnknown*>(this));
      delete this;
      if (device) device->Release();
    }
    return left;
  }

  HRESULT GetDevice(IDirect3DDevice9** device) override {
    if (!device) return D3DERR_INVALIDCALL;
    *device = device_;
    if (device_) device_->AddRef();
    return D3D_OK;
  }
  DWORD SetPriority(DWORD priority) override {
    DWORD previous = priority_;
    priority_ = priority;
    return previous;
  }
  DWORD GetPriority() override { return priority_; }
  void PreLoad() override {}
  D3DRESOURCETYPE GetType() override { return type_; }

 protected:
  ~Resource() override = default;

 private:
  IDirect3DDevice9* device_;
  D3DRESOURCETYPE type_;
  std::atomic<ULONG> references_{1};
  DWORD priority_ = 0;
};

}  // namespace d3d9
