/*
 * Keeps the shared link as a plain pointer that is never deleted here.
 */
#include "relations/IMainTreeLink.h"

namespace relations {

namespace {
IMainTreeLink* g_link = nullptr;
}

IMainTreeLink* mainTreeLink() { return g_link; }

void installMainTreeLink(IMainTreeLink* link) { g_link = link; }

}  // namespace relations
