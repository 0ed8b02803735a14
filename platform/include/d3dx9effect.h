// The effect interface: the game carries a pointer to one in its drawing calls
// and never creates or uses it, so only the type is declared.
#pragma once

struct ID3DXEffect;
typedef ID3DXEffect* LPD3DXEFFECT;
