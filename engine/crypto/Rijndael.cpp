/*
 * Implements the Rijndael cipher for 16, 24 and 32-byte blocks, and a padded CBC mode over the
 * 32-byte form. Lookup tables are computed at compile time from byte arithmetic in GF(2^8). The
 * constructor expands the key into an encryption schedule and derives the decryption schedule from
 * it; the block functions then walk one of the two with the tables. The CBC functions build a
 * cipher per call, chain blocks through the raw block calls, and add or check the padding.
 */
#include "engine/crypto/Rijndael.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

// ---- Tables, built at compile time from the field arithmetic ----

constexpr std::uint8_t XTime(std::uint8_t x) {
    // Doubling in GF(2^8): a bit pushed out at the top is folded back in as 0x1b, so 0x57 becomes
    // 0xae and 0x80 becomes 0x1b.
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) != 0 ? 0x1b : 0x00));
}

// Shift-and-add product in GF(2^8), where adding is XOR: each set bit of b adds the matching
// doubling of a. For b = 3 the result is a ^ XTime(a).
constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
    std::uint8_t result = 0;
    while (b != 0) {
        if ((b & 1) != 0) result ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return result;
}

// The shift happens in int, so the cast must drop the bits above the low byte: 0x81 rotated by 1
// is 0x103 before the cast and 0x03 after it.
constexpr std::uint8_t RotateByte(std::uint8_t x, int n) {
    return static_cast<std::uint8_t>((x << n) | (x >> (8 - n)));
}

// n must be 1 to 31; at 0 the right shift would be by 32, which is undefined. MakeTables therefore
// treats row 0 apart.
constexpr std::uint32_t RotateLeft(std::uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

// Column words hold row 0 in the low byte, so a block loads as little-endian words.
constexpr std::uint32_t Word(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    return static_cast<std::uint32_t>(b0) | (static_cast<std::uint32_t>(b1) << 8) |
           (static_cast<std::uint32_t>(b2) << 16) | (static_cast<std::uint32_t>(b3) << 24);
}

struct Tables {
    std::array<std::uint8_t, 256> sbox{};
    std::array<std::uint8_t, 256> inverseSbox{};
    // te[r][x]: the MixColumns column that S(x) in row r contributes; td likewise for the inverse cipher.
    std::array<std::array<std::uint32_t, 256>, 4> te{};
    std::array<std::array<std::uint32_t, 256>, 4> td{};
};

// Needs two passes: inverseSbox is filled at index s, in scattered order, so it is complete only
// after the first loop, and the second loop reads it by x.
constexpr Tables MakeTables() {
    Tables t;
    for (int x = 0; x < 256; ++x) {
        // Multiplicative inverse as x^254, then the affine map.
        std::uint8_t inverse = 0;
        // Zero has no inverse and keeps 0, which the affine map turns into 0x63.
        if (x != 0) {
            std::uint8_t result = 1;
            std::uint8_t base = static_cast<std::uint8_t>(x);
            // Square-and-multiply: 254 is 11111110 in binary, so the result gathers x^2, x^4 and
            // so on up to x^128. Since x^255 is 1 for nonzero x, x^254 is the inverse.
            for (int e = 254; e != 0; e >>= 1) {
                if ((e & 1) != 0) result = Multiply(result, base);
                base = Multiply(base, base);
            }
            inverse = result;
        }
        const std::uint8_t s =
            static_cast<std::uint8_t>(inverse ^ RotateByte(inverse, 1) ^ RotateByte(inverse, 2) ^
                                      RotateByte(inverse, 3) ^ RotateByte(inverse, 4) ^ 0x63);
        t.sbox[static_cast<std::size_t>(x)] = s;
        t.inverseSbox[s] = static_cast<std::uint8_t>(x);
    }
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = t.sbox[static_cast<std::size_t>(x)];
        const std::uint8_t i = t.inverseSbox[static_cast<std::size_t>(x)];
        // A byte in row 0 adds 2, 1, 1 and 3 times S(x) to rows 0 to 3 of its column. Rows 1 to 3
        // use the same pattern moved down one row each, hence the rotation by 8 * r. For x = 0, s
        // is 0x63, e is 0xa56363c6 and te[1][0] is 0x6363c6a5.
        const std::uint32_t e = Word(Multiply(s, 2), s, s, Multiply(s, 3));
        // The same layout with the InvMixColumns factors, applied to the inverse S-box value.
        const std::uint32_t d = Word(Multiply(i, 14), Multiply(i, 9), Multiply(i, 13), Multiply(i, 11));
        for (int r = 0; r < 4; ++r) {
            t.te[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)] =
                r == 0 ? e : RotateLeft(e, 8 * r);
            t.td[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)] =
                r == 0 ? d : RotateLeft(d, 8 * r);
        }
    }
    return t;
}

constexpr Tables kTables = MakeTables();
// Known S-box values; a slip in the arithmetic above stops the build here.
static_assert(kTables.sbox[0x00] == 0x63 && kTables.sbox[0x53] == 0xed && kTables.inverseSbox[0xed] == 0x53);

constexpr const std::uint8_t* S = kTables.sbox.data();
constexpr const std::uint8_t* Si = kTables.inverseSbox.data();
constexpr const std::uint32_t* Te0 = kTables.te[0].data();
constexpr const std::uint32_t* Te1 = kTables.te[1].data();
constexpr const std::uint32_t* Te2 = kTables.te[2].data();
constexpr const std::uint32_t* Te3 = kTables.te[3].data();
constexpr const std::uint32_t* Td0 = kTables.td[0].data();
constexpr const std::uint32_t* Td1 = kTables.td[1].data();
constexpr const std::uint32_t* Td2 = kTables.td[2].data();
constexpr const std::uint32_t* Td3 = kTables.td[3].data();

// Assembled byte by byte, so p needs no alignment and the result does not depend on the machine's
// byte order.
inline std::uint32_t Load(const std::uint8_t* p) {
    return Word(p[0], p[1], p[2], p[3]);
}

inline void Store(std::uint8_t* p, std::uint32_t w) {
    p[0] = static_cast<std::uint8_t>(w);
    p[1] = static_cast<std::uint8_t>(w >> 8);
    p[2] = static_cast<std::uint8_t>(w >> 16);
    p[3] = static_cast<std::uint8_t>(w >> 24);
}

inline std::uint32_t SubWord(std::uint32_t w) {
    return Word(S[w & 0xff], S[(w >> 8) & 0xff], S[(w >> 16) & 0xff], S[w >> 24]);
}

// ---- Block functions, one instance per block size so every column index is a constant ----

// Row shift offsets: rows 1..3 rotate left by these many columns. The 32-byte block uses 1, 3, 4.
template <int Nb>
struct Shift;
template <>
struct Shift<4> {
    static constexpr int c1 = 1, c2 = 2, c3 = 3;
};
template <>
struct Shift<6> {
    static constexpr int c1 = 1, c2 = 2, c3 = 3;
};
template <>
struct Shift<8> {
    static constexpr int c1 = 1, c2 = 3, c3 = 4;
};

// Calls f(std::integral_constant<int, j>) for j = 0..N-1, fully unrolled.
template <int N, class F>
inline void ForEachColumn(F&& f) {
    [&]<int... J>(std::integer_sequence<int, J...>) {
        (f(std::integral_constant<int, J>{}), ...);
    }
    (std::make_integer_sequence<int, N>{});
}

// rk must hold Nb * (rounds + 1) words: Nb for the XOR before the first round, then Nb for each
// round. The whole input is loaded before the first Store, so in and out may be the same buffer.
template <int Nb>
void EncryptWithSchedule(const std::uint32_t* rk, int rounds, const std::uint8_t* in, std::uint8_t* out) {
    constexpr int C1 = Shift<Nb>::c1, C2 = Shift<Nb>::c2, C3 = Shift<Nb>::c3;
    std::uint32_t s[Nb];
    std::uint32_t t[Nb];
    ForEachColumn<Nb>([&](auto j) { s[j] = Load(in + 4 * j) ^ rk[j]; });
    rk += Nb;
    for (int round = 1; round < rounds; ++round) {
        ForEachColumn<Nb>([&](auto j) {
            // Taking row r from column j + c_r does the row shift inside the lookup. With Nb = 8,
            // column 6 reads columns 6, 7, 1 and 2.
            t[j] = Te0[s[j] & 0xff] ^ Te1[(s[(j + C1) % Nb] >> 8) & 0xff] ^
                   Te2[(s[(j + C2) % Nb] >> 16) & 0xff] ^ Te3[s[(j + C3) % Nb] >> 24] ^ rk[j];
        });
        // Each new column reads several old ones, so s may be overwritten only once all of t is
        // ready.
        ForEachColumn<Nb>([&](auto j) { s[j] = t[j]; });
        rk += Nb;
    }
    // The last round has no MixColumns, so it takes plain S-box bytes instead of the te tables.
    ForEachColumn<Nb>([&](auto j) {
        const std::uint32_t w = Word(S[s[j] & 0xff], S[(s[(j + C1) % Nb] >> 8) & 0xff],
                                     S[(s[(j + C2) % Nb] >> 16) & 0xff], S[s[(j + C3) % Nb] >> 24]);
        Store(out + 4 * j, w ^ rk[j]);
    });
}

// The same walk as EncryptWithSchedule, but rk must be the schedule the constructor prepared for
// decryption, already reversed and with its inner keys transformed. The encryption schedule would
// give wrong output here.
template <int Nb>
void DecryptWithSchedule(const std::uint32_t* rk, int rounds, const std::uint8_t* in, std::uint8_t* out) {
    // The inverse row shift rotates right, i.e. column j takes row r from column j - c_r.
    constexpr int C1 = Nb - Shift<Nb>::c1, C2 = Nb - Shift<Nb>::c2, C3 = Nb - Shift<Nb>::c3;
    std::uint32_t s[Nb];
    std::uint32_t t[Nb];
    ForEachColumn<Nb>([&](auto j) { s[j] = Load(in + 4 * j) ^ rk[j]; });
    rk += Nb;
    for (int round = 1; round < rounds; ++round) {
        ForEachColumn<Nb>([&](auto j) {
            // Adding Nb - c_r keeps the index from going negative: with Nb = 8, C1 is 7 and column
            // 0 takes row 1 from column 7.
            t[j] = Td0[s[j] & 0xff] ^ Td1[(s[(j + C1) % Nb] >> 8) & 0xff] ^
                   Td2[(s[(j + C2) % Nb] >> 16) & 0xff] ^ Td3[s[(j + C3) % Nb] >> 24] ^ rk[j];
        });
        ForEachColumn<Nb>([&](auto j) { s[j] = t[j]; });
        rk += Nb;
    }
    ForEachColumn<Nb>([&](auto j) {
        const std::uint32_t w = Word(Si[s[j] & 0xff], Si[(s[(j + C1) % Nb] >> 8) & 0xff],
                                     Si[(s[(j + C2) % Nb] >> 16) & 0xff], Si[s[(j + C3) % Nb] >> 24]);
        Store(out + 4 * j, w ^ rk[j]);
    });
}

bool ValidSize(std::size_t bytes) {
    return bytes == 16 || bytes == 24 || bytes == 32;
}

}  // namespace

Rijndael::Rijndael(std::span<const std::uint8_t> key, std::size_t blockSize) {
    if (!ValidSize(key.size())) throw std::invalid_argument("Rijndael key must be 16, 24 or 32 bytes");
    if (!ValidSize(blockSize)) throw std::invalid_argument("Rijndael block must be 16, 24 or 32 bytes");
    const int nk = static_cast<int>(key.size() / 4);
    nb_ = static_cast<int>(blockSize / 4);
    // The larger of block and key sets the round count: 10 when both are 16 bytes, 14 as soon as
    // either is 32. The first case needs 4 * 11 = 44 schedule words.
    rounds_ = std::max(nb_, nk) + 6;
    const int total = nb_ * (rounds_ + 1);

    std::uint32_t* w = encryptKeys_.data();
    for (int i = 0; i < nk; ++i) w[i] = Load(key.data() + 4 * i);
    std::uint8_t rcon = 1;
    // Each word is the one nk places back XORed with its predecessor, which is first substituted
    // at the start of every group of nk words. The words must be made in order, as each depends on
    // earlier ones.
    for (int i = nk; i < total; ++i) {
        std::uint32_t temp = w[i - 1];
        if (i % nk == 0) {
            temp = SubWord(RotateLeft(temp, 24)) ^ rcon;  // RotWord moves row 1 to row 0
            // Doubling in the field keeps rcon within a byte however many are needed: 0x80 is
            // followed by 0x1b. A 16-byte key with a 32-byte block uses 29 of them to fill 120
            // words.
            rcon = XTime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            // Reached only with 32-byte keys, which get an extra substitution halfway through each
            // group of eight words.
            temp = SubWord(temp);
        }
        w[i] = w[i - nk] ^ temp;
    }

    // Equivalent inverse cipher: round keys in reverse order, the inner ones through InvMixColumns
    // (Td of S(x) is InvMixColumns of x alone, since Td folds in the inverse S-box).
    std::uint32_t* d = decryptKeys_.data();
    for (int round = 0; round <= rounds_; ++round) {
        const std::uint32_t* src = w + (rounds_ - round) * nb_;
        std::uint32_t* dst = d + round * nb_;
        for (int j = 0; j < nb_; ++j) {
            const std::uint32_t k = src[j];
            // The outer two keys stay as they are because decryption XORs them in where no
            // InvMixColumns is applied; the inner ones meet state that has been through the td
            // tables.
            dst[j] = (round == 0 || round == rounds_) ? k
                                                      : Td0[S[k & 0xff]] ^ Td1[S[(k >> 8) & 0xff]] ^
                                                            Td2[S[(k >> 16) & 0xff]] ^ Td3[S[k >> 24]];
        }
    }
}

// An optimizer may drop a plain memset on memory about to die; OPENSSL_cleanse is made to survive
// that.
Rijndael::~Rijndael() {
    // Round keys are key material; do not leave them in freed memory.
    OPENSSL_cleanse(encryptKeys_.data(), sizeof(encryptKeys_));
    OPENSSL_cleanse(decryptKeys_.data(), sizeof(decryptKeys_));
}

// Picks the template instance for the runtime block size. The constructor admits only 4, 6 or 8
// columns, so the default case is 8.
void Rijndael::EncryptBlockRaw(const std::uint8_t* in, std::uint8_t* out) const {
    switch (nb_) {
        case 4:
            EncryptWithSchedule<4>(encryptKeys_.data(), rounds_, in, out);
            break;
        case 6:
            EncryptWithSchedule<6>(encryptKeys_.data(), rounds_, in, out);
            break;
        default:
            EncryptWithSchedule<8>(encryptKeys_.data(), rounds_, in, out);
            break;
    }
}

void Rijndael::DecryptBlockRaw(const std::uint8_t* in, std::uint8_t* out) const {
    switch (nb_) {
        case 4:
            DecryptWithSchedule<4>(decryptKeys_.data(), rounds_, in, out);
            break;
        case 6:
            DecryptWithSchedule<6>(decryptKeys_.data(), rounds_, in, out);
            break;
        default:
            DecryptWithSchedule<8>(decryptKeys_.data(), rounds_, in, out);
            break;
    }
}

void Rijndael::EncryptBlock(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) const {
    if (in.size() != BlockSize() || out.size() != BlockSize())
        throw std::invalid_argument("Rijndael block buffers must be one block long");
    EncryptBlockRaw(in.data(), out.data());
}

void Rijndael::DecryptBlock(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) const {
    if (in.size() != BlockSize() || out.size() != BlockSize())
        throw std::invalid_argument("Rijndael block buffers must be one block long");
    DecryptBlockRaw(in.data(), out.data());
}

namespace {

// Rijndael itself also accepts 16 and 24-byte keys, so this check is what holds the CBC mode to
// 32. The IV must fill a block because the first XOR reads BlockSize bytes of it.
void CheckCbcArguments(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
    if (key.size() != Rijndael256Cbc::KeySize)
        throw std::invalid_argument("Rijndael256Cbc key must be 32 bytes");
    if (iv.size() != Rijndael256Cbc::BlockSize)
        throw std::invalid_argument("Rijndael256Cbc IV must be 32 bytes");
}

}  // namespace

// Works in place: the padded plaintext is laid out in the result, then each block is XORed with
// the ciphertext block before it (the IV for the first) and enciphered over itself.
std::vector<std::uint8_t> Rijndael256Cbc::Encrypt(std::span<const std::uint8_t> key,
                                                  std::span<const std::uint8_t> iv,
                                                  std::span<const std::uint8_t> plaintext) {
    CheckCbcArguments(key, iv);
    const Rijndael cipher(key, BlockSize);
    // 40 bytes give 40 % 32 = 8, a pad of 24 and 64 bytes out; 64 bytes give a pad of 32 and 96
    // bytes out.
    const std::size_t pad = BlockSize - plaintext.size() % BlockSize;  // 1..32: a full block when aligned
    std::vector<std::uint8_t> out(plaintext.size() + pad);
    std::copy(plaintext.begin(), plaintext.end(), out.begin());
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(plaintext.size()), out.end(),
              static_cast<std::uint8_t>(pad));

    const std::uint8_t* previous = iv.data();
    for (std::size_t offset = 0; offset < out.size(); offset += BlockSize) {
        std::uint8_t* block = out.data() + offset;
        for (std::size_t i = 0; i < BlockSize; ++i) block[i] ^= previous[i];
        cipher.EncryptBlockRaw(block, block);
        // block holds ciphertext by now, which is what the next block chains to. out is not
        // resized in the loop, so the pointer stays valid.
        previous = block;
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> Rijndael256Cbc::Decrypt(std::span<const std::uint8_t> key,
                                                                 std::span<const std::uint8_t> iv,
                                                                 std::span<const std::uint8_t> ciphertext) {
    CheckCbcArguments(key, iv);
    // Also guards the code below: out.back() and the last-block pointer need at least one block.
    if (ciphertext.empty() || ciphertext.size() % BlockSize != 0) return std::nullopt;
    const Rijndael cipher(key, BlockSize);
    std::vector<std::uint8_t> out(ciphertext.size());
    const std::uint8_t* previous = iv.data();
    for (std::size_t offset = 0; offset < ciphertext.size(); offset += BlockSize) {
        std::uint8_t* block = out.data() + offset;
        cipher.DecryptBlockRaw(ciphertext.data() + offset, block);
        for (std::size_t i = 0; i < BlockSize; ++i) block[i] ^= previous[i];
        // Chains to the ciphertext, not the decrypted block, which is why the output goes to a
        // separate buffer.
        previous = ciphertext.data() + offset;
    }

    // Check the whole last block without an early exit, so timing does not tell which pad byte was wrong.
    const std::uint8_t n = out.back();
    // A pad length is 1 to 32. The faults are gathered with bitwise operators so that no branch
    // depends on the data.
    unsigned bad = static_cast<unsigned>(n == 0) | static_cast<unsigned>(n > BlockSize);
    const std::uint8_t* last = out.data() + out.size() - BlockSize;
    for (std::size_t i = 0; i < BlockSize; ++i) {
        // BlockSize - i is the distance of byte i from the end, so for n = 3 only i = 29, 30 and
        // 31 count as padding and must equal 3.
        const unsigned inPad = static_cast<unsigned>(BlockSize - i <= n);
        bad |= inPad & static_cast<unsigned>(last[i] != n);
    }
    if (bad != 0) {
        OPENSSL_cleanse(out.data(), out.size());
        return std::nullopt;
    }
    // n is 1 to 32 here and out holds at least 32 bytes, so this cannot wrap. A message of padding
    // alone yields an empty vector, which is distinct from nullopt.
    out.resize(out.size() - n);
    return out;
}

}  // namespace engine
