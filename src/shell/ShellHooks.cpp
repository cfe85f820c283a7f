/*
 * Keeps one shared Hooks table, created on first use, and forwards ActSuppLienPj to its hook, or
 * else to the placeholder beep.
 */
#include "ShellHooks.h"

#include "FnctsSound.h"

namespace Shell {

Hooks& hooks()
{
    static Hooks h;
    return h;
}

void placeholder()
{
    Fncts::BeepNbT(1);
}

void ActSuppLienPj(const QList<Platform::FileItem>& items, bool ask, bool fromOtherFunctionsWindow)
{
    if (hooks().ActSuppLienPj)
        hooks().ActSuppLienPj(items, ask, fromOtherFunctionsWindow);
    else
        placeholder();
}

} // namespace Shell
