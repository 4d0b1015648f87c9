/*
 * Maps a device state to the screen by a signed swap of axes picked by preset, with rotations r,
 * u, v treated like x, y, z.
 */
#include "view/CViewMapping.h"

C3dDeviceState MapToView(const C3dDeviceState& s, int preset) {
    C3dDeviceState t = s;
    auto set = [&t](double x, double y, double z, double r, double u, double v) {
        t.x = x;
        t.y = y;
        t.z = z;
        t.r = r;
        t.u = u;
        t.v = v;
    };
    // With preset 2, a push of x = 1 comes out as z = 1.
    switch (preset) {
    case 1: // back
        break;
    case 2: // right
        set(-s.z, s.y, s.x, -s.v, s.u, s.r);
        break;
    case 3: // left
        set(s.z, s.y, -s.x, s.v, s.u, -s.r);
        break;
    case 4: // over
        set(-s.x, -s.z, -s.y, -s.r, -s.v, -s.u);
        break;
    case 5: // under
        set(-s.x, s.z, s.y, -s.r, s.v, s.u);
        break;
    default: // front
        set(-s.x, s.y, -s.z, -s.r, s.u, -s.v);
        break;
    }
    return t;
}
