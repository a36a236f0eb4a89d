/*
 * Holds a lock file so that only one process per directory runs; acquire never waits, and release
 * or the destructor frees the lock.
 */
#include "app/single_instance.h"

#include <QDir>
#include <QStandardPaths>

namespace velmora {

SingleInstance::SingleInstance(const QString &directory)
{
    QString dir = directory;
    // Without a given directory it uses the runtime location, and falls back to the temp path when
    // the platform reports none.
    if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    path_ = dir + QStringLiteral("/This_Is_Velmora_Software");
    lock_ = std::make_unique<QLockFile>(path_);
    // Age alone never makes a live instance's lock stale.
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() { release(); }

bool SingleInstance::acquire() { return lock_->isLocked() || lock_->tryLock(0); }

void SingleInstance::release()
{
    if (lock_ && lock_->isLocked()) lock_->unlock();
}

}  // namespace velmora
