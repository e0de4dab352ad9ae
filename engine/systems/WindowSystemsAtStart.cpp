// Part of every program that links Quillmote::engine: its objects are linked whole, not picked from an archive, so the
// window systems are there before main even in a game that never calls useWindowSystems().
#include <quillmote/WindowSystems.hpp>

namespace {

const bool windowSystemsInstalled = (qm::useWindowSystems(), true);

} // namespace
