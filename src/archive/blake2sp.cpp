/*
 * Computes BLAKE2s digests and the eight-leaf BLAKE2sp tree built on them. A Blake2s state folds
 * its tree parameters and an optional key into its chaining words. It buffers input in 64-byte
 * blocks and compresses a block only once more input arrives, so Final() can flag the true last
 * block. Blake2sp deals the input round-robin, one 64-byte block per leaf, through a 512-byte
 * buffer. It then feeds the eight leaf digests, in leaf order, into a root state.
 */
#include "archive/blake2sp.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace archive
{

namespace
{

// The BLAKE2s initial chaining words from RFC 7693; compress also uses them as the second half of
// its working vector.
constexpr std::array<std::uint32_t, 8> Iv = {0x6A09E667u, 0xBB67AE85u, 0x3C6EF372u, 0xA54FF53Au,
                                             0x510E527Fu, 0x9B05688Cu, 0x1F83D9ABu, 0x5BE0CD19u};

// One message word permutation for each of the ten rounds of compress.
constexpr std::uint8_t Sigma[10][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
    {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3},
    {11, 8, 12, 0, 5, 2, 15, 13, 10, 14, 3, 6, 7, 1, 9, 4},
    {7, 9, 3, 1, 13, 12, 11, 14, 2, 6, 5, 10, 4, 0, 15, 8},
    {9, 0, 5, 7, 2, 4, 10, 15, 14, 1, 11, 12, 6, 8, 3, 13},
    {2, 12, 6, 10, 0, 11, 8, 3, 4, 13, 7, 5, 15, 14, 1, 9},
    {12, 5, 1, 15, 14, 13, 4, 10, 0, 7, 6, 3, 9, 2, 8, 11},
    {13, 11, 7, 14, 12, 1, 3, 9, 5, 0, 15, 4, 8, 6, 2, 10},
    {6, 15, 14, 9, 11, 3, 0, 8, 12, 2, 13, 7, 1, 4, 10, 5},
    {10, 2, 8, 4, 7, 6, 1, 5, 15, 11, 9, 14, 3, 12, 13, 0},
};

constexpr std::uint32_t rotr(std::uint32_t value, int bits)
{
    return (value >> bits) | (value << (32 - bits));
}

constexpr int Parallelism = 8;
constexpr int BlockSize = 64;

// Leaf i hashes input blocks i, i+8, i+16 and so on; only leaf 7 is flagged as the last node at
// its depth.
Blake2s::Parameters leafParameters(int index, int keyLength)
{
    Blake2s::Parameters parameters;
    parameters.keyLength = keyLength;
    parameters.fanout = Parallelism;
    parameters.depth = 2;
    parameters.nodeOffset = quint64(index);
    parameters.innerLength = Blake2sDigestSize;
    parameters.lastNode = index == Parallelism - 1;
    return parameters;
}

// The root is the only node at depth 1, so it is always the last node.
Blake2s::Parameters rootParameters(int keyLength)
{
    Blake2s::Parameters parameters;
    parameters.keyLength = keyLength;
    parameters.fanout = Parallelism;
    parameters.depth = 2;
    parameters.nodeDepth = 1;
    parameters.innerLength = Blake2sDigestSize;
    parameters.lastNode = true;
    return parameters;
}

} // namespace

Blake2s::Blake2s(const Parameters& parameters, QByteArrayView key)
    : m_digestLength(parameters.digestLength), m_lastNode(parameters.lastNode)
{
    m_h = Iv;
    // Example: Hash with no key gives digest length 32, key length 0, fanout 1 and depth 1, so
    // h[0] is xored with 0x01010020.
    m_h[0] ^= std::uint32_t(parameters.digestLength) | std::uint32_t(parameters.keyLength) << 8 |
              std::uint32_t(parameters.fanout) << 16 | std::uint32_t(parameters.depth) << 24;
    // h[1]: the leaf length, 0 (unlimited) here.
    m_h[2] ^= std::uint32_t(parameters.nodeOffset);
    // Only the low 16 bits of the node offset's upper half fit here, beside the node depth and the
    // inner length.
    m_h[3] ^= std::uint32_t(parameters.nodeOffset >> 32 & 0xFFFF) |
              std::uint32_t(parameters.nodeDepth) << 16 |
              std::uint32_t(parameters.innerLength) << 24;
    // A key becomes a whole zero-padded first block, so even an empty message with a key
    // compresses one block of input.
    if (!key.isEmpty()) {
        std::array<std::uint8_t, BlockSize> block{};
        std::memcpy(block.data(), key.data(), size_t(std::min<qsizetype>(key.size(), BlockSize)));
        Update(QByteArrayView(reinterpret_cast<const char*>(block.data()), BlockSize));
    }
}

void Blake2s::compress(const std::uint8_t* block, bool last)
{
    std::uint32_t m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = qFromLittleEndian<std::uint32_t>(block + 4 * i);
    std::uint32_t v[16];
    for (int i = 0; i < 8; ++i) {
        v[i] = m_h[size_t(i)];
        v[i + 8] = Iv[size_t(i)];
    }
    // The counter already includes this block's bytes: Update adds 64 before compressing, and
    // Final adds only the bytes still buffered.
    v[12] ^= std::uint32_t(m_counter);
    v[13] ^= std::uint32_t(m_counter >> 32);
    // Inverting v[14] marks the final block. v[15] is inverted only for a tree's last node, so
    // leaf 7 and the root finish differently from the other leaves.
    if (last) {
        v[14] = ~v[14];
        if (m_lastNode)
            v[15] = ~v[15];
    }
    // One mixing step on four words of v, taking two message words.
    const auto g = [&v](int a, int b, int c, int d, std::uint32_t x, std::uint32_t y) {
        v[a] = v[a] + v[b] + x;
        v[d] = rotr(v[d] ^ v[a], 16);
        v[c] = v[c] + v[d];
        v[b] = rotr(v[b] ^ v[c], 12);
        v[a] = v[a] + v[b] + y;
        v[d] = rotr(v[d] ^ v[a], 8);
        v[c] = v[c] + v[d];
        v[b] = rotr(v[b] ^ v[c], 7);
    };
    // Each round mixes the columns first, then the diagonals.
    for (const auto& s : Sigma) {
        g(0, 4, 8, 12, m[s[0]], m[s[1]]);
        g(1, 5, 9, 13, m[s[2]], m[s[3]]);
        g(2, 6, 10, 14, m[s[4]], m[s[5]]);
        g(3, 7, 11, 15, m[s[6]], m[s[7]]);
        g(0, 5, 10, 15, m[s[8]], m[s[9]]);
        g(1, 6, 11, 12, m[s[10]], m[s[11]]);
        g(2, 7, 8, 13, m[s[12]], m[s[13]]);
        g(3, 4, 9, 14, m[s[14]], m[s[15]]);
    }
    for (int i = 0; i < 8; ++i)
        m_h[size_t(i)] ^= v[i] ^ v[i + 8];
}

void Blake2s::Update(QByteArrayView bytes)
{
    auto in = reinterpret_cast<const std::uint8_t*>(bytes.data());
    qsizetype left = bytes.size();
    while (left > 0) {
        // The last block is kept until Final(), which compresses it as the last.
        if (m_buffered == BlockSize) {
            // Example: 128 bytes in one call compress the first block with counter 64 and leave
            // the second buffered for Final.
            m_counter += BlockSize;
            compress(m_buffer.data(), false);
            m_buffered = 0;
        }
        // take is at least 1 here, because a full buffer was just emptied.
        const int take = int(std::min<qsizetype>(left, BlockSize - m_buffered));
        std::memcpy(m_buffer.data() + m_buffered, in, size_t(take));
        m_buffered += take;
        in += take;
        left -= take;
    }
}

QByteArray Blake2s::Final()
{
    m_counter += quint64(m_buffered);
    // Zero padding; with empty input the counter stays 0 and one all-zero block is compressed.
    std::fill(m_buffer.begin() + m_buffered, m_buffer.end(), std::uint8_t(0));
    compress(m_buffer.data(), true);
    QByteArray digest(32, '\0');
    for (int i = 0; i < 8; ++i)
        qToLittleEndian(m_h[size_t(i)], digest.data() + 4 * i);
    // The first m_digestLength bytes of the little-endian chaining words.
    digest.truncate(m_digestLength);
    return digest;
}

QByteArray Blake2s::Hash(QByteArrayView bytes, QByteArrayView key)
{
    Parameters parameters;
    parameters.keyLength = int(key.size());
    Blake2s state(parameters, key);
    state.Update(bytes);
    return state.Final();
}

// Every leaf gets the key itself; the root gets only its length.
Blake2sp::Blake2sp(QByteArrayView key)
    : m_leaves{Blake2s(leafParameters(0, int(key.size())), key),
               Blake2s(leafParameters(1, int(key.size())), key),
               Blake2s(leafParameters(2, int(key.size())), key),
               Blake2s(leafParameters(3, int(key.size())), key),
               Blake2s(leafParameters(4, int(key.size())), key),
               Blake2s(leafParameters(5, int(key.size())), key),
               Blake2s(leafParameters(6, int(key.size())), key),
               Blake2s(leafParameters(7, int(key.size())), key)},
      m_root(rootParameters(int(key.size())))
{
}

void Blake2sp::Update(QByteArrayView bytes)
{
    // The input goes round the leaves a block at a time; a whole round of
    // blocks is handed on only when more input follows it, so that each
    // leaf's last block stays in its own buffer until Final().
    const qsizetype round = qsizetype(m_buffer.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        // A full round is passed on only now, when more input is known to follow it.
        if (m_buffered == round) {
            for (int i = 0; i < Parallelism; ++i)
                m_leaves[size_t(i)].Update(QByteArrayView(
                    reinterpret_cast<const char*>(m_buffer.data()) + i * BlockSize, BlockSize));
            m_buffered = 0;
        }
        // Example: 1000 bytes fill the 512-byte round, hand it to the leaves on the next pass,
        // then leave 488 bytes buffered.
        const qsizetype take = std::min(bytes.size() - at, round - m_buffered);
        std::memcpy(m_buffer.data() + m_buffered, bytes.data() + at, size_t(take));
        m_buffered += int(take);
        at += take;
    }
}

QByteArray Blake2sp::Final()
{
    for (int i = 0; i < Parallelism; ++i) {
        const int from = i * BlockSize;
        // With 488 bytes buffered, leaves 0 to 6 get 64 bytes each and leaf 7 the last 40; a leaf
        // whose slice starts past the end gets nothing more.
        if (m_buffered > from)
            m_leaves[size_t(i)].Update(
                QByteArrayView(reinterpret_cast<const char*>(m_buffer.data()) + from,
                               std::min(BlockSize, m_buffered - from)));
        // The root takes the eight 32-byte digests in leaf order, 256 bytes in all.
        m_root.Update(m_leaves[size_t(i)].Final());
    }
    return m_root.Final();
}

QByteArray Blake2sp::Hash(QByteArrayView bytes, QByteArrayView key)
{
    Blake2sp state(key);
    state.Update(bytes);
    return state.Final();
}

} // namespace archive
