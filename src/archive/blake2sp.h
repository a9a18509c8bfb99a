#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>

// BLAKE2s (RFC 7693) and BLAKE2sp, its 8-way parallel tree form, which RAR 5
// archives use for their file and service data hashes when an archive is made
// with BLAKE2 hashes instead of CRC32.
namespace archive
{

inline constexpr int Blake2sDigestSize = 32;

// One BLAKE2s state with the tree parameters BLAKE2sp gives its nodes.
class Blake2s
{
public:
    struct Parameters {
        int digestLength = Blake2sDigestSize;
        int keyLength = 0;
        int fanout = 1;
        int depth = 1;
        quint64 nodeOffset = 0;
        int nodeDepth = 0;
        int innerLength = 0;
        bool lastNode = false;
    };

    explicit Blake2s(const Parameters& parameters, QByteArrayView key = {});
    void Update(QByteArrayView bytes);
    QByteArray Final();

    static QByteArray Hash(QByteArrayView bytes, QByteArrayView key = {});

private:
    void compress(const std::uint8_t* block, bool last);

    std::array<std::uint32_t, 8> m_h{};
    std::array<std::uint8_t, 64> m_buffer{};
    int m_buffered = 0;
    quint64 m_counter = 0;
    int m_digestLength;
    bool m_lastNode;
};

// BLAKE2sp: eight leaves take the input's 64-byte blocks in turn, the root
// hashes their digests. A key goes into every leaf; the root only counts its
// length, as in the reference code.
class Blake2sp
{
public:
    explicit Blake2sp(QByteArrayView key = {});
    void Update(QByteArrayView bytes);
    QByteArray Final();

    static QByteArray Hash(QByteArrayView bytes, QByteArrayView key = {});

private:
    std::array<Blake2s, 8> m_leaves;
    Blake2s m_root;
    std::array<std::uint8_t, 8 * 64> m_buffer{};
    int m_buffered = 0;
};

} // namespace archive
