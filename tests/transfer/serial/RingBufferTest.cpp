/*
 * Checks a byte ring of a set size, first from one thread and then with a putter and a taker
 * running side by side. Block calls return how many bytes they moved, which can be fewer than
 * asked, and the loops here advance by that count. The streaming tests derive each byte from its
 * position, so a lost, doubled or swapped byte shows as a mismatch.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <thread>
#include <vector>

#include "common/serial/RingBuffer.h"

namespace {

TEST(RingBuffer, FullRingRefusesAPutAndTakesOneAfterOneTake) {
    CRingBuffer ring(4);
    const BYTE bytes[] = {1, 2, 3, 4};
    EXPECT_EQ(ring.PutBlock(bytes, 4), 4);
    EXPECT_EQ(ring.GetState(), CRingBuffer::Full);
    EXPECT_EQ(ring.PutByte(5), CRingBuffer::kFull);
    BYTE b = 0;
    EXPECT_EQ(ring.GetByte(b), CRingBuffer::kDone);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(ring.PutByte(5), CRingBuffer::kDone);
    // The ring now holds 2, 3, 4, 5: all four slots carry data, none is kept free to tell full
    // from empty.
    EXPECT_EQ(ring.PutByte(6), CRingBuffer::kFull);
    BYTE out[8] = {};
    EXPECT_EQ(ring.GetBlock(out, 8), 4);
    EXPECT_EQ(std::vector<BYTE>(out, out + 4), (std::vector<BYTE>{2, 3, 4, 5}));
    EXPECT_EQ(ring.GetByte(b), CRingBuffer::kEmpty);
    EXPECT_EQ(ring.IsEmpty(), 1);
}

TEST(RingBuffer, BlocksWrapAroundTheEndOfTheStoreInOrder) {
    CRingBuffer ring(10);
    std::vector<BYTE> in(25);
    std::iota(in.begin(), in.end(), BYTE(0));
    std::vector<BYTE> out;
    size_t put = 0;
    // Uneven puts and takes walk head and tail round the store several times.
    while (out.size() < in.size()) {
        // After two rounds of 7 in and 4 out the ring holds 6, so the third put stores only 4 of
        // its 7 bytes.
        put += size_t(ring.PutBlock(in.data() + put, int(std::min<size_t>(7, in.size() - put))));
        BYTE chunk[4];
        const int n = ring.GetBlock(chunk, 4);
        out.insert(out.end(), chunk, chunk + n);
    }
    EXPECT_EQ(out, in);
    EXPECT_EQ(ring.GetState(), CRingBuffer::Empty);
}

TEST(RingBuffer, PutBlockStoresWhatFitsAndClearEmpties) {
    CRingBuffer ring(6);
    const BYTE bytes[10] = {};
    EXPECT_EQ(ring.PutBlock(bytes, 10), 6);
    EXPECT_EQ(ring.IsEmpty(), 0);
    ring.Clear();
    EXPECT_EQ(ring.IsEmpty(), 1);
    EXPECT_EQ(ring.Size(), 6);
    EXPECT_EQ(ring.Resize(3), CRingBuffer::kDone);
    EXPECT_EQ(ring.PutBlock(bytes, 10), 3);
}

TEST(RingBuffer, WithoutMemoryEveryOperationReportsIt) {
    CRingBuffer ring(0);
    BYTE b = 0;
    EXPECT_EQ(ring.GetState(), CRingBuffer::NoMemory);
    EXPECT_EQ(ring.PutByte(1), CRingBuffer::kNoMemory);
    EXPECT_EQ(ring.GetByte(b), CRingBuffer::kNoMemory);
    // A block call reports bytes stored, so here the failure is a count of 0, not kNoMemory.
    EXPECT_EQ(ring.PutBlock(&b, 1), 0);
    EXPECT_EQ(ring.IsEmpty(), 1);
    // Clear of a ring without a size gives it the default one.
    ring.Clear();
    EXPECT_EQ(ring.Size(), CRingBuffer::kDefaultSize);
    EXPECT_EQ(ring.PutByte(1), CRingBuffer::kDone);
}

TEST(RingBuffer, OnePutterAndOneTakerKeepTheStreamWhole) {
    CRingBuffer ring(64);
    constexpr int kTotal = 20000;
    std::thread putter([&] {
        BYTE chunk[37];
        int next = 0;
        while (next < kTotal) {
            const int n = std::min<int>(37, kTotal - next);
            for (int i = 0; i < n; ++i) chunk[i] = BYTE((next + i) * 7);
            int stored = 0;
            while (stored < n) stored += ring.PutBlock(chunk + stored, n - stored);
            next += n;
        }
    });
    int received = 0;
    bool inOrder = true;
    while (received < kTotal) {
        BYTE chunk[50];
        const int n = ring.GetBlock(chunk, 50);
        // A mismatch is only noted: leaving the loop early would stop the draining, and the putter
        // would retry on a full ring while join waits for it.
        for (int i = 0; i < n; ++i) inOrder &= chunk[i] == BYTE((received + i) * 7);
        received += n;
    }
    putter.join();
    EXPECT_TRUE(inOrder);
}

}  // namespace
