#pragma once
#include "components/AppError.h"

#include <QDataStream>
#include <QTemporaryFile>
#include <QVector>
#include <memory>

namespace qx {

// A growing list (rows read, a report's entries placed) of which only the newest and the most
// recently used chunks stay in memory; the others wait in a temporary file, written once, so that
// the memory a long result costs stays the same whatever its length. A list that fits in memory
// never writes the file. T is written and read through QDataStream.
template <typename T>
class RowSpool {
public:
    static constexpr int kChunk = 1024;
    // Enough for every row of the pages a viewer shows at once and a report layout's own window.
    static constexpr int kChunksHeld = 24;

    qsizetype size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    // How many elements sit in memory now.
    qsizetype held() const {
        qsizetype n = 0;
        for (const Chunk& c : chunks_)
            n += c.items.size();
        return n;
    }

    void append(T item) {
        const int index = int(size_ / kChunk);
        if (size_ % kChunk == 0)
            chunks_ << Chunk{index, {}, 0};
        Chunk& tail = load(index);
        tail.items.reserve(kChunk);
        tail.items << std::move(item);
        ++size_;
        evict();
    }

    // Forgets every element (and the file).
    void clear() {
        size_ = 0;
        chunks_.clear();
        offsets_.clear();
        file_.reset();
    }

    // The element at `i`, by value: a reference would not outlive the next chunk read.
    T at(qsizetype i) const { return load(int(i / kChunk)).items[i % kChunk]; }

private:
    struct Chunk {
        int index;
        QVector<T> items;
        quint64 used;
    };
    [[noreturn]] static void fail(const QString& why = QString()) {
        throw AppError(kDbErrorNumber, QStringLiteral("RowSpool"),
                       QStringLiteral("The rows read could not be kept aside on the disk%1.")
                           .arg(why.isEmpty() ? QString() : QStringLiteral(": ") + why));
    }
    bool onDisk(int index) const { return index < offsets_.size() && offsets_[index] >= 0; }
    int lastChunk() const { return size_ == 0 ? -1 : int((size_ - 1) / kChunk); }

    Chunk& load(int index) const {
        for (Chunk& c : chunks_)
            if (c.index == index) {
                c.used = ++clock_;
                return c;
            }
        if (!onDisk(index))
            fail();
        file_->seek(offsets_[index]);
        QDataStream in(file_.get());
        Chunk c{index, {}, ++clock_};
        in >> c.items;
        if (in.status() != QDataStream::Ok)
            fail(file_->errorString());
        chunks_ << std::move(c);
        evict();
        return chunks_.last();
    }

    // Past the limit, the chunk least recently used goes to the file (the newest one never does: it
    // still grows, and the layout reads it).
    void evict() const {
        while (chunks_.size() > kChunksHeld) {
            int oldest = -1;
            for (int k = 0; k < chunks_.size(); ++k)
                if (chunks_[k].index != lastChunk() && (oldest < 0 || chunks_[k].used < chunks_[oldest].used))
                    oldest = k;
            if (oldest < 0 || oldest == chunks_.size() - 1)
                return;
            write(chunks_[oldest]);
            chunks_.remove(oldest);
        }
    }

    void write(const Chunk& c) const {
        if (onDisk(c.index))
            return;
        if (!file_) {
            file_ = std::make_unique<QTemporaryFile>();
            if (!file_->open())
                fail(file_->errorString());
        }
        if (offsets_.size() <= c.index)
            offsets_.resize(c.index + 1, -1);
        const qint64 at = file_->size();
        file_->seek(at);
        QDataStream out(file_.get());
        out << c.items;
        if (out.status() != QDataStream::Ok || !file_->flush())
            fail(file_->errorString());
        offsets_[c.index] = at;
    }

    qsizetype size_ = 0;
    mutable QVector<Chunk> chunks_;
    mutable QVector<qint64> offsets_;
    mutable std::unique_ptr<QTemporaryFile> file_;
    mutable quint64 clock_ = 0;
};

} // namespace qx
