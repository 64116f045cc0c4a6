// A fault of our own for the sanitizer build to report: "leak" loses an allocation, "overflow"
// overflows a signed integer. Exits 0 when the sanitizer let it pass.
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

int *volatile kept = nullptr;

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "leak") == 0) {
        kept = new int[16];
        kept = nullptr;
    } else if (argc > 1 && std::strcmp(argv[1], "overflow") == 0) {
        volatile int big = INT_MAX;
        const int sum = big + argc;
        std::printf("%d\n", sum);
    }
    return 0;
}
