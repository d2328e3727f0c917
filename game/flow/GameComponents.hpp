// Registers every component type that content may name (engine, utility library and game), once.
#pragma once

namespace rw {
void RegisterAllComponents();
}
