#pragma once
// One running program per user: a lock file "This_Is_Velmora_Software" in
// the user's runtime directory. A lock left by a crashed run is taken over;
// a live one is never treated as stale, however old.
#include <QLockFile>
#include <QString>
#include <memory>

namespace velmora {

class SingleInstance {
public:
    // directory: empty for the per-user runtime directory.
    explicit SingleInstance(const QString &directory = QString());
    ~SingleInstance();
    // true when this process now holds the lock; never waits.
    bool acquire();
    // Lets a restarted instance start.
    void release();
    QString lockFilePath() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace velmora
