// The game values the developer debug panel's fields are bound to, by the names its layout uses.
#pragma once

namespace rw {
void RegisterGameDebugBindings();
}
