/*
 * Provides a plain Rijndael for blocks and keys of 16, 24 or 32 bytes, used as a yardstick in
 * tests. The field arithmetic at the top builds the substitution table, which the constructor then
 * uses to expand the key. Encrypt and Decrypt load a block into a state of four rows, run the
 * round steps over it and store it back. A constructed cipher is not modified by either call, so
 * one object can process many blocks. Input sizes are not checked, so callers must pass correct
 * ones.
 */
#pragma once

// A slow Rijndael written straight from the cipher's definition: byte-wise state, GF(2^8) arithmetic,
// SubBytes / ShiftRows / MixColumns / AddRoundKey as separate steps. It shares no code or tables with the
// engine's table-driven cipher, so agreement between the two on random inputs means something.

#include <array>
#include <cstdint>
#include <vector>

namespace reference {

// Shift-and-add multiplication: a is doubled per step and added wherever b has a bit set, addition
// being XOR. For 0x80 times 2, doubling overflows and reduces to 0x1b, which bit 1 of b then adds,
// giving 0x1b.
inline std::uint8_t GfMultiply(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if ((b >> bit) & 1) product ^= a;
        const bool carry = (a & 0x80) != 0;
        a = static_cast<std::uint8_t>(a << 1);
        if (carry) a ^= 0x1b;  // x^8 = x^4 + x^3 + x + 1
    }
    return product;
}

// Tries candidates until the product is 1. Zero has no inverse and maps to 0 by the cipher's
// definition; for other values the loop finds a match, so the final return is not reached.
inline std::uint8_t GfInverse(std::uint8_t x) {
    if (x == 0) return 0;
    for (int y = 1; y < 256; ++y)
        if (GfMultiply(x, static_cast<std::uint8_t>(y)) == 1) return static_cast<std::uint8_t>(y);
    return 0;
}

// b'_i = b_i + b_(i+4) + b_(i+5) + b_(i+6) + b_(i+7) + c_i, indices mod 8, c = 0x63.
inline std::uint8_t SubByte(std::uint8_t x) {
    const std::uint8_t b = GfInverse(x);
    std::uint8_t out = 0;
    for (int i = 0; i < 8; ++i) {
        // The mask of 1 keeps only the lowest bit of the combined shifts. For x = 0 the inverse is
        // 0 and the result is the constant 0x63; for x = 1 the bits give 0x1f, and 0x1f xor 0x63
        // is 0x7c.
        const int bit = ((b >> i) ^ (b >> ((i + 4) % 8)) ^ (b >> ((i + 5) % 8)) ^ (b >> ((i + 6) % 8)) ^
                         (b >> ((i + 7) % 8)) ^ (0x63 >> i)) &
                        1;
        out = static_cast<std::uint8_t>(out | (bit << i));
    }
    return out;
}

class Cipher {
public:
    // Sizes are kept in 4-byte words, so a 32-byte block gives 8. The S-box and the round count
    // must be ready before ExpandKey, which uses both.
    Cipher(const std::vector<std::uint8_t>& key, int blockBytes)
        : nb_(blockBytes / 4), nk_(static_cast<int>(key.size()) / 4) {
        for (int x = 0; x < 256; ++x) {
            sbox_[static_cast<std::size_t>(x)] = SubByte(static_cast<std::uint8_t>(x));
            // The S-box is one-to-one, so writing through it fills the whole inverse table.
            inverse_[sbox_[static_cast<std::size_t>(x)]] = static_cast<std::uint8_t>(x);
        }
        // The larger of block and key decides: a 32-byte block with a 16-byte key gives 8 + 6 = 14
        // rounds.
        rounds_ = (nb_ > nk_ ? nb_ : nk_) + 6;
        // Row offsets of ShiftRows by block length, from the cipher's definition.
        shift_ = nb_ == 8 ? std::array<int, 4>{0, 1, 3, 4} : std::array<int, 4>{0, 1, 2, 3};
        ExpandKey(key);
    }

    std::vector<std::uint8_t> Encrypt(const std::vector<std::uint8_t>& in) const {
        State s = Load(in);
        AddRoundKey(s, 0);
        for (int round = 1; round <= rounds_; ++round) {
            for (auto& row : s)
                for (auto& b : row) b = sbox_[b];
            ShiftRows(s, false);
            // The last round leaves out MixColumns, and Decrypt has to match that.
            if (round != rounds_) MixColumns(s, {2, 3, 1, 1});
            AddRoundKey(s, round);
        }
        return Store(s);
    }

    std::vector<std::uint8_t> Decrypt(const std::vector<std::uint8_t>& in) const {
        State s = Load(in);
        // Undoes Encrypt from the end, starting with the last round key. MixColumns is undone
        // after the round key is removed, because encryption applied them the other way round, and
        // is skipped for round 0, where there was none.
        AddRoundKey(s, rounds_);
        for (int round = rounds_ - 1; round >= 0; --round) {
            ShiftRows(s, true);
            for (auto& row : s)
                for (auto& b : row) b = inverse_[b];
            AddRoundKey(s, round);
            if (round != 0) MixColumns(s, {0x0e, 0x0b, 0x0d, 0x09});
        }
        return Store(s);
    }

private:
    using State = std::array<std::array<std::uint8_t, 8>, 4>;  // [row][column]

    // Bytes fill the state column by column, so byte 5 lands in row 1, column 1. Columns beyond
    // the block width stay zero.
    State Load(const std::vector<std::uint8_t>& in) const {
        State s{};
        for (int c = 0; c < nb_; ++c)
            for (int r = 0; r < 4; ++r) s[r][c] = in[static_cast<std::size_t>(r + 4 * c)];
        return s;
    }

    std::vector<std::uint8_t> Store(const State& s) const {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(4 * nb_));
        for (int c = 0; c < nb_; ++c)
            for (int r = 0; r < 4; ++r) out[static_cast<std::size_t>(r + 4 * c)] = s[r][c];
        return out;
    }

    void ExpandKey(const std::vector<std::uint8_t>& key) {
        // One word per state column for each round plus the initial key addition: 8 * 15 = 120
        // words for a 32-byte block.
        const int total = nb_ * (rounds_ + 1);
        words_.assign(static_cast<std::size_t>(total), {});
        for (int i = 0; i < nk_; ++i)
            for (int j = 0; j < 4; ++j) words_[i][j] = key[static_cast<std::size_t>(4 * i + j)];
        std::uint8_t rcon = 1;
        for (int i = nk_; i < total; ++i) {
            std::array<std::uint8_t, 4> temp = words_[static_cast<std::size_t>(i - 1)];
            if (i % nk_ == 0) {
                // Rotates the word by one byte and substitutes it. The right-hand side is built
                // completely from the old bytes before being assigned.
                temp = {sbox_[temp[1]], sbox_[temp[2]], sbox_[temp[3]], sbox_[temp[0]]};
                temp[0] ^= rcon;
                // Doubling must happen in the field, because a wide block with a short key needs
                // more than eight constants, and after 0x80 the next is 0x1b.
                rcon = GfMultiply(rcon, 2);
            } else if (nk_ > 6 && i % nk_ == 4) {
                // Only keys longer than 6 words get this extra substitution, halfway between two
                // rotated words.
                for (auto& b : temp) b = sbox_[b];
            }
            for (int j = 0; j < 4; ++j)
                words_[static_cast<std::size_t>(i)][j] =
                    words_[static_cast<std::size_t>(i - nk_)][j] ^ temp[j];
        }
    }

    void AddRoundKey(State& s, int round) const {
        for (int c = 0; c < nb_; ++c)
            for (int r = 0; r < 4; ++r) s[r][c] ^= words_[static_cast<std::size_t>(round * nb_ + c)][r];
    }

    void ShiftRows(State& s, bool inverse) const {
        for (int r = 1; r < 4; ++r) {
            // Works through a separate row, since shifting in place would overwrite bytes still to
            // be read. With an offset of 3, column 0 takes the byte from column 3, and the inverse
            // puts it back there.
            std::array<std::uint8_t, 8> row{};
            for (int c = 0; c < nb_; ++c) {
                if (inverse) {
                    row[(c + shift_[r]) % nb_] = s[r][c];
                } else {
                    row[c] = s[r][(c + shift_[r]) % nb_];
                }
            }
            s[r] = row;
        }
    }

    // Each column times the circulant matrix whose first row is m.
    void MixColumns(State& s, std::array<std::uint8_t, 4> m) const {
        for (int c = 0; c < nb_; ++c) {
            // Collects the results separately because each output byte needs the four original
            // ones. The index turns m by one place per row, so {2, 3, 1, 1} becomes {1, 2, 3, 1}
            // for row 1.
            std::array<std::uint8_t, 4> column{};
            for (int r = 0; r < 4; ++r)
                for (int k = 0; k < 4; ++k) column[r] ^= GfMultiply(m[(k - r + 4) % 4], s[k][c]);
            for (int r = 0; r < 4; ++r) s[r][c] = column[r];
        }
    }

    int nb_;
    int nk_;
    int rounds_ = 0;
    std::array<int, 4> shift_{};
    std::array<std::uint8_t, 256> sbox_{};
    std::array<std::uint8_t, 256> inverse_{};
    // Expanded key, one 4-byte word per column; round r starts at word r * nb_.
    std::vector<std::array<std::uint8_t, 4>> words_;
};

}  // namespace reference
