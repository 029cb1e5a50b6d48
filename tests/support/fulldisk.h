#pragma once

#include <QtGlobal>

namespace zerv::test {

// A disk that fills up. While the object lives, every database connection opened meanwhile writes
// through a file layer with only room bytes left to grow its files by: a write past that fails as
// on a full disk. Space a file gives back (truncated or deleted) is free again. Connections opened
// meanwhile go on working, without a limit, once it has gone.
class FullDisk
{
public:
    explicit FullDisk(qint64 room);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;
};

} // namespace zerv::test
