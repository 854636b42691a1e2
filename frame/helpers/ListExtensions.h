#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

class ListExtensions {
public:
    // Consecutive runs of chunkSize elements in order (element i goes to run i / chunkSize); the last run
    // may be shorter and an empty source gives no runs. A chunk size below 1 throws std::invalid_argument.
    template <class T>
    static std::vector<std::vector<T>> ChunkBy(const std::vector<T>& source, int chunkSize) {
        if (chunkSize <= 0) throw std::invalid_argument("ChunkBy needs a positive chunk size");
        std::vector<std::vector<T>> chunks;
        const std::size_t size = static_cast<std::size_t>(chunkSize);
        chunks.reserve((source.size() + size - 1) / size);
        for (std::size_t start = 0; start < source.size(); start += size) {
            std::size_t end = start + size < source.size() ? start + size : source.size();
            chunks.emplace_back(source.begin() + static_cast<std::ptrdiff_t>(start),
                                source.begin() + static_cast<std::ptrdiff_t>(end));
        }
        return chunks;
    }
};
