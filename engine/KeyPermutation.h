#pragma once
// Reorders a sequence block by block: the sequence is cut into blocks as long
// as the key, and inside every block the elements follow the sorted order of
// the key's letters. A last, shorter block is ordered by the key's prefix of
// its own length.
#include <cstdint>
#include <string>
#include <vector>

template <typename T>
class KeyPermutation {
public:
    std::vector<T> data;
    // One source index per position: the permuted sequence holds
    // data[inverse[i]] at position i.
    std::vector<uint32_t> inverse;

    // An empty key gives the identity, so the data stays as it is.
    KeyPermutation(const std::string& key, const std::vector<T>& in) : data(in)
    {
        const size_t n = data.size();
        inverse.resize(n);
        const size_t len = key.size();
        if (len == 0) {
            for (size_t i = 0; i < n; ++i)
                inverse[i] = static_cast<uint32_t>(i);
            return;
        }
        const size_t rem = n % len;
        std::vector<unsigned> inv;
        std::vector<unsigned> inv2;
        if (n / len >= 1)
            inv = inverseOrder(keyOrder(key));
        if (rem > 0)
            inv2 = inverseOrder(keyOrder(key.substr(0, rem)));
        for (size_t i = 0; i < n - rem; ++i)
            inverse[i] = static_cast<uint32_t>(len * (i / len) + inv[i % len]);
        for (size_t i = n - rem; i < n; ++i)
            inverse[i] = static_cast<uint32_t>(len * (i / len) + inv2[i % len]);
    }

    // Writes the permuted sequence to out and keeps it as the new data, so a
    // second call permutes again.
    void apply(std::vector<T>& out)
    {
        std::vector<T> result;
        result.reserve(data.size());
        for (size_t i = 0; i < inverse.size(); ++i)
            result.push_back(data[inverse[i]]);
        out = result;
        data = result;
    }

    // Positions 0 .. L-1 of the key's letters, sorted by letter (as unsigned bytes).
    static std::vector<unsigned> keyOrder(const std::string& key)
    {
        std::vector<unsigned> values(key.size());
        std::vector<unsigned> index(key.size());
        for (size_t j = 0; j < key.size(); ++j) {
            values[j] = static_cast<unsigned char>(key[j]);
            index[j] = static_cast<unsigned>(j);
        }
        if (!key.empty())
            sortWithIndex(values, 0, static_cast<unsigned>(key.size() - 1), index);
        return index;
    }

    // Element k of the result is the position p at which order[p] == k.
    static std::vector<unsigned> inverseOrder(const std::vector<unsigned>& order)
    {
        std::vector<unsigned> values(order);
        std::vector<unsigned> index(order.size());
        for (size_t k = 0; k < order.size(); ++k)
            index[k] = static_cast<unsigned>(k);
        if (!order.empty())
            sortWithIndex(values, 0, static_cast<unsigned>(order.size() - 1), index);
        return index;
    }

    // Quicksort with the middle element as pivot and crossing scans; it is not
    // stable, and its swap sequence decides how equal letters are ordered, so
    // keys with repeated letters permute the same way every time.
    static void sortWithIndex(std::vector<unsigned>& values, unsigned lo, unsigned hi,
                              std::vector<unsigned>& index)
    {
        const unsigned pivot = values[(lo + hi) / 2];
        unsigned i = lo;
        unsigned j = hi;
        do {
            while (values[i] < pivot)
                ++i;
            while (values[j] > pivot)
                --j;
            if (i <= j) {
                std::swap(values[i], values[j]);
                std::swap(index[i], index[j]);
                ++i;
                if (j > 0)
                    --j;
                else
                    break;
            }
        } while (i <= j);
        if (lo < j)
            sortWithIndex(values, lo, j, index);
        if (i < hi)
            sortWithIndex(values, i, hi, index);
    }
};
