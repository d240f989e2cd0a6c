// Warp keys come from grids stored in documents and presets: any key must
// reorder a sequence into a permutation that keeps every block together.
#include "KeyPermutation.h"
#include "FuzzCheck.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte is the sequence length (up to 255), the rest the key.
    const size_t n = data[0];
    const std::string key(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<int> in(n);
    for (size_t i = 0; i < n; ++i)
        in[i] = static_cast<int>(i);

    const std::vector<unsigned> order = KeyPermutation<int>::keyOrder(key);
    check(order.size() == key.size());
    for (size_t p = 1; p < order.size(); ++p)
        check(static_cast<unsigned char>(key[order[p - 1]]) <= static_cast<unsigned char>(key[order[p]]));

    KeyPermutation<int> permutation(key, in);
    std::vector<int> out;
    permutation.apply(out);
    check(out.size() == n);
    std::vector<bool> seen(n, false);
    const size_t block = key.empty() ? 1 : key.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t from = static_cast<size_t>(out[i]);
        check(from < n && !seen[from]);
        seen[from] = true;
        check(from / block == i / block); // nothing leaves its block
    }
    return 0;
}
