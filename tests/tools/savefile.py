#!/usr/bin/env python3
"""Reads and writes the game's enciphered save files, independently of the game's own code.

File layout: salt (32 bytes) | IV (32 bytes) | Rijndael ciphertext, 256-bit block and key, CBC, PKCS #7.
The key is PBKDF2-HMAC-SHA1(pass phrase as UTF-8, salt, 1000 iterations, 32 bytes). The deciphered payload is
an int32 little-endian byte count of the UTF-8 text followed by the gzip of that text.

Usage:
  savefile.py encrypt PASS IN OUT [SALT]
                                    IN holds the UTF-8 text; OUT receives the save file; SALT (64 hex
                                    digits) replaces the random salt, to make files with a chosen one
  savefile.py decrypt PASS IN OUT   IN is a save file; OUT receives the UTF-8 text
  savefile.py selftest              checks the cipher against published known answers

Standard library only. Exit status: 0 on success, 1 for a file that does not decipher, 2 for bad usage.
"""

import gzip
import hashlib
import os
import struct
import sys

SALT_SIZE = 32
IV_SIZE = 32
BLOCK = 32
ITERATIONS = 1000


# ---- Rijndael, written from the algorithm's description: generic block size Nb (4, 6, 8 words) ----

def _xtime(a):
    a <<= 1
    return (a ^ 0x11B) if a & 0x100 else a


def _gmul(a, b):
    result = 0
    while b:
        if b & 1:
            result ^= a
        a = _xtime(a)
        b >>= 1
    return result


def _build_sboxes():
    # Multiplicative inverse in GF(2^8) (0 maps to 0), then the affine map with constant 0x63.
    inverse = [0] * 256
    for x in range(1, 256):
        for y in range(1, 256):
            if _gmul(x, y) == 1:
                inverse[x] = y
                break
    sbox = [0] * 256
    for x in range(256):
        b = inverse[x]
        s = b
        for shift in range(1, 5):
            s ^= ((b << shift) | (b >> (8 - shift))) & 0xFF
        sbox[x] = s ^ 0x63
    inv_sbox = [0] * 256
    for x, s in enumerate(sbox):
        inv_sbox[s] = x
    return sbox, inv_sbox


SBOX, INV_SBOX = _build_sboxes()
MUL = {k: [_gmul(x, k) for x in range(256)] for k in (2, 3, 9, 11, 13, 14)}

# Row offsets of ShiftRows per block size in words.
SHIFTS = {4: (0, 1, 2, 3), 6: (0, 1, 2, 3), 8: (0, 1, 3, 4)}


class Rijndael:
    def __init__(self, key, block_size):
        if len(key) not in (16, 24, 32) or block_size not in (16, 24, 32):
            raise ValueError("unsupported key or block size")
        self.nb = block_size // 4
        nk = len(key) // 4
        self.rounds = max(nk, self.nb) + 6
        words = [list(key[4 * i:4 * i + 4]) for i in range(nk)]
        rcon = 1
        for i in range(nk, self.nb * (self.rounds + 1)):
            temp = list(words[i - 1])
            if i % nk == 0:
                temp = temp[1:] + temp[:1]
                temp = [SBOX[b] for b in temp]
                temp[0] ^= rcon
                rcon = _xtime(rcon)
            elif nk > 6 and i % nk == 4:
                temp = [SBOX[b] for b in temp]
            words.append([a ^ b for a, b in zip(words[i - nk], temp)])
        # One flat round key of Nb words per round, in the byte order of the state.
        self.round_keys = []
        for r in range(self.rounds + 1):
            flat = []
            for w in words[r * self.nb:(r + 1) * self.nb]:
                flat.extend(w)
            self.round_keys.append(flat)

    # The state is kept as a flat list in input order: byte (row r, column c) is at index 4c + r.
    def _add(self, state, r):
        key = self.round_keys[r]
        return [a ^ b for a, b in zip(state, key)]

    def _shift(self, state, inverse):
        nb = self.nb
        out = [0] * (4 * nb)
        for r in range(4):
            offset = SHIFTS[nb][r]
            for c in range(nb):
                if inverse:
                    out[4 * ((c + offset) % nb) + r] = state[4 * c + r]
                else:
                    out[4 * c + r] = state[4 * ((c + offset) % nb) + r]
        return out

    def _mix(self, state, inverse):
        out = []
        m2, m3 = MUL[2], MUL[3]
        m9, m11, m13, m14 = MUL[9], MUL[11], MUL[13], MUL[14]
        for c in range(self.nb):
            a0, a1, a2, a3 = state[4 * c:4 * c + 4]
            if inverse:
                out += [m14[a0] ^ m11[a1] ^ m13[a2] ^ m9[a3],
                        m9[a0] ^ m14[a1] ^ m11[a2] ^ m13[a3],
                        m13[a0] ^ m9[a1] ^ m14[a2] ^ m11[a3],
                        m11[a0] ^ m13[a1] ^ m9[a2] ^ m14[a3]]
            else:
                out += [m2[a0] ^ m3[a1] ^ a2 ^ a3,
                        a0 ^ m2[a1] ^ m3[a2] ^ a3,
                        a0 ^ a1 ^ m2[a2] ^ m3[a3],
                        m3[a0] ^ a1 ^ a2 ^ m2[a3]]
        return out

    def encrypt_block(self, block):
        state = self._add(list(block), 0)
        for r in range(1, self.rounds):
            state = [SBOX[b] for b in state]
            state = self._shift(state, False)
            state = self._mix(state, False)
            state = self._add(state, r)
        state = [SBOX[b] for b in state]
        state = self._shift(state, False)
        return bytes(self._add(state, self.rounds))

    def decrypt_block(self, block):
        state = self._add(list(block), self.rounds)
        for r in range(self.rounds - 1, 0, -1):
            state = self._shift(state, True)
            state = [INV_SBOX[b] for b in state]
            state = self._add(state, r)
            state = self._mix(state, True)
        state = self._shift(state, True)
        state = [INV_SBOX[b] for b in state]
        return bytes(self._add(state, 0))


# ---- The save-file envelope ----

class NotASaveFile(Exception):
    pass


def _derive_key(pass_phrase, salt):
    return hashlib.pbkdf2_hmac("sha1", pass_phrase.encode("utf-8"), salt, ITERATIONS, 32)


def encrypt(pass_phrase, text, salt=None):
    data = text.encode("utf-8")
    payload = struct.pack("<i", len(data)) + gzip.compress(data)
    pad = BLOCK - len(payload) % BLOCK
    payload += bytes([pad]) * pad
    if salt is None:
        salt = os.urandom(SALT_SIZE)
    iv = os.urandom(IV_SIZE)
    cipher = Rijndael(_derive_key(pass_phrase, salt), BLOCK)
    out = bytearray(salt + iv)
    previous = iv
    for i in range(0, len(payload), BLOCK):
        block = bytes(a ^ b for a, b in zip(payload[i:i + BLOCK], previous))
        previous = cipher.encrypt_block(block)
        out += previous
    return bytes(out)


def decrypt(pass_phrase, blob):
    # The salt is random and may itself begin with the gzip signature: only deciphering tells the formats
    # apart, so a file that starts like gzip is called that only once it fails to decipher.
    try:
        return _decipher(pass_phrase, blob)
    except NotASaveFile as error:
        if blob[:3] == b"\x1f\x8b\x08":
            raise NotASaveFile("a bare gzip stream, not enciphered")
        raise error


def _decipher(pass_phrase, blob):
    body = blob[SALT_SIZE + IV_SIZE:]
    if len(blob) < SALT_SIZE + IV_SIZE or not body or len(body) % BLOCK:
        raise NotASaveFile("not a whole number of cipher blocks")
    salt, iv = blob[:SALT_SIZE], blob[SALT_SIZE:SALT_SIZE + IV_SIZE]
    cipher = Rijndael(_derive_key(pass_phrase, salt), BLOCK)
    plain = bytearray()
    previous = iv
    for i in range(0, len(body), BLOCK):
        block = body[i:i + BLOCK]
        plain += bytes(a ^ b for a, b in zip(cipher.decrypt_block(block), previous))
        previous = block
    pad = plain[-1]
    if not 1 <= pad <= BLOCK or plain[-pad:] != bytes([pad]) * pad:
        raise NotASaveFile("bad padding (wrong pass phrase or damaged file)")
    payload = bytes(plain[:-pad])
    if len(payload) < 4:
        raise NotASaveFile("no length prefix")
    (length,) = struct.unpack("<i", payload[:4])
    try:
        data = gzip.decompress(payload[4:])
    except (OSError, EOFError) as error:
        raise NotASaveFile("bad gzip data: %s" % error)
    if length < 0 or len(data) != length:
        raise NotASaveFile("length prefix does not match the text")
    return data.decode("utf-8")


# ---- Known answers (FIPS-197 C.3 and the 256-bit-block vectors published with the cipher's reference) ----

KNOWN_ANSWERS = [
    ("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"),
    ("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "623d2bd4ca3796dc3d02ecf2f37fb637fd3da58509cebb67ab9265b04db51e7d"),
    ("00" * 32, "00" * 32, "c6227e7740b7e53b5cb77865278eab0726f62366d9aabad908936123a1fc8af3"),
]


def selftest():
    for key, plain, expected in KNOWN_ANSWERS:
        cipher = Rijndael(bytes.fromhex(key), len(plain) // 2)
        got = cipher.encrypt_block(bytes.fromhex(plain)).hex()
        if got != expected:
            print("known answer failed: %s != %s" % (got, expected), file=sys.stderr)
            return 1
        if cipher.decrypt_block(bytes.fromhex(expected)).hex() != plain:
            print("inverse cipher failed", file=sys.stderr)
            return 1
    for text in ("", "x", "{\"a\": \"\u00e9\u00fc\u2713\"}" * 20):
        if decrypt("pass", encrypt("pass", text)) != text:
            print("round trip failed", file=sys.stderr)
            return 1
    gzip_salt = b"\x1f\x8b\x08" + os.urandom(SALT_SIZE - 3)
    if decrypt("pass", encrypt("pass", "x", gzip_salt)) != "x":
        print("a salt that begins like gzip was refused", file=sys.stderr)
        return 1
    print("ok")
    return 0


def main(argv):
    if len(argv) == 2 and argv[1] == "selftest":
        return selftest()
    salt = None
    if len(argv) == 6 and argv[1] == "encrypt":
        try:
            salt = bytes.fromhex(argv[5])
        except ValueError:
            salt = b""
        if len(salt) != SALT_SIZE:
            print(__doc__, file=sys.stderr)
            return 2
        argv = argv[:5]
    if len(argv) != 5 or argv[1] not in ("encrypt", "decrypt"):
        print(__doc__, file=sys.stderr)
        return 2
    command, pass_phrase, source, target = argv[1:]
    if command == "encrypt":
        with open(source, "rb") as f:
            text = f.read().decode("utf-8")
        result = encrypt(pass_phrase, text, salt)
    else:
        with open(source, "rb") as f:
            blob = f.read()
        try:
            result = decrypt(pass_phrase, blob).encode("utf-8")
        except NotASaveFile as error:
            print("savefile.py: %s" % error, file=sys.stderr)
            return 1
    with open(target, "wb") as f:
        f.write(result)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
