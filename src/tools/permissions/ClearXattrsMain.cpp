// vorthanel-clear-xattrs [-R] -- PATH: removes the user extended attributes of PATH (and of everything
// under it with -R), following no link. A program of its own so that it can run with administrator
// rights like the other commands of the batch permissions window.

#include "UserXattrs.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    bool recursive = false;
    int i = 1;
    for (; i < argc; ++i) {
        if (std::strcmp(argv[i], "-R") == 0) {
            recursive = true;
        } else if (std::strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        } else {
            break;
        }
    }
    if (i != argc - 1 || argv[i][0] != '/') {
        std::fprintf(stderr, "usage: vorthanel-clear-xattrs [-R] -- ABSOLUTE-PATH\n");
        return 2;
    }
    const Platform::XattrClearResult result =
        Platform::clearUserXattrs(Platform::FileItem(QByteArray(argv[i])), recursive);
    if (result.succeeded())
        return 0;
    std::fprintf(stderr, "%s: %s (%d item(s) failed)\n", result.firstFailure.constData(),
                 std::strerror(result.firstError), result.failedItems);
    return 1;
}
