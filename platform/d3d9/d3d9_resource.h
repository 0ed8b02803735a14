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
  Resource(IDirect3DDevice9* device, D3DRESOURCETYPE type) : m_device(device), m_type(type) {
    if (m_device) m_device->AddRef();
  }

  HRESULT QueryInterface(REFIID, void** object) override {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_references; }
  ULONG Release() override {
    ULONG left = --m_references;
    if (left == 0) {
      IDirect3DDevice9* device = m_device;
      // The device's bindings hold no reference: drop them first.
      if (device) unbindResource(device, static_cast<IUnknown*>(this));
      delete this;
      if (device) device->Release();
    }
    return left;
  }

  HRESULT GetDevice(IDirect3DDevice9** device) override {
    if (!device) return D3DERR_INVALIDCALL;
    *device = m_device;
    if (m_device) m_device->AddRef();
    return D3D_OK;
  }
  DWORD SetPriority(DWORD priority) override {
    DWORD previous = m_priority;
    m_priority = priority;
    return previous;
  }
  DWORD GetPriority() override { return m_priority; }
  void PreLoad() override {}
  D3DRESOURCETYPE GetType() override { return m_type; }

 protected:
  ~Resource() override = default;

 private:
  IDirect3DDevice9* m_device;
  D3DRESOURCETYPE m_type;
  std::atomic<ULONG> m_references{1};
  DWORD m_priority = 0;
};

}  // namespace d3d9
