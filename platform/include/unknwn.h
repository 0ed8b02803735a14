// COM's base: interface identifiers and IUnknown, shared by the Direct3D and
// D3DX interfaces.
#pragma once
#include "windef.h"

#ifndef GUID_DEFINED
#define GUID_DEFINED
typedef struct _GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
} GUID;
#endif
typedef GUID IID;
typedef const IID& REFIID;
typedef const GUID& REFGUID;

#define STDMETHODCALLTYPE
#define E_NOINTERFACE ((HRESULT)0x80004002)

struct IUnknown {
  virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  virtual ~IUnknown() = default;
};
