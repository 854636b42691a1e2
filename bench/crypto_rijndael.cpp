/*
 * Measures how fast the engine's Rijndael code runs with a 32-byte key and a 32-byte block, in CBC
 * mode over a one-mebibyte buffer and on one bare block. Inputs come from a fixed byte pattern
 * built before the timed loops, and the byte count set after each loop turns time into throughput.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/crypto/Rijndael.h"

namespace {

constexpr std::size_t kPayload = 1024 * 1024;

// Byte i is seed + i * 31 cut to eight bits: seed 1 gives 1, 32, 63, and at i = 9 the sum 280
// wraps to 24.
std::vector<std::uint8_t> Filled(std::size_t n, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 31);
    return bytes;
}

void BM_Rijndael256CbcEncrypt(benchmark::State& state) {
    const auto key = Filled(32, 1);
    const auto iv = Filled(32, 2);
    const auto plain = Filled(kPayload, 3);
    for (auto _ : state) {
        auto cipherText = engine::Rijndael256Cbc::Encrypt(key, iv, plain);
        benchmark::DoNotOptimize(cipherText.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kPayload));
}
BENCHMARK(BM_Rijndael256CbcEncrypt)->Unit(benchmark::kMillisecond);

void BM_Rijndael256CbcDecrypt(benchmark::State& state) {
    const auto key = Filled(32, 1);
    const auto iv = Filled(32, 2);
    const auto cipherText = engine::Rijndael256Cbc::Encrypt(key, iv, Filled(kPayload, 3));
    for (auto _ : state) {
        auto plain = engine::Rijndael256Cbc::Decrypt(key, iv, cipherText);
        benchmark::DoNotOptimize(plain->data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kPayload));
}
BENCHMARK(BM_Rijndael256CbcDecrypt)->Unit(benchmark::kMillisecond);

// The bare block function, without the mode's buffer handling.
void BM_Rijndael256Block(benchmark::State& state) {
    const engine::Rijndael cipher(Filled(32, 1), 32);
    auto block = Filled(32, 4);
    for (auto _ : state) {
        // Source and destination are the same buffer, so each pass encrypts the result of the one
        // before.
        cipher.EncryptBlockRaw(block.data(), block.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 32);
}
BENCHMARK(BM_Rijndael256Block);

}  // namespace
