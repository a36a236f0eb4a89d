#pragma once
// Steps of the start and the stop that need no window.
#include <QDateTime>
#include <QString>

namespace velmora {

// "access_", "Links.ini", "velmora" (the executable) and "velmora.ini" in
// the program directory, tested in this order.
bool check_program_files();
// Leftover "temp" and "temp_01" in the program directory.
void delete_temp_files();

// The automatic backup at the stop into program directory/zaloha/; reports
// the outcome unless quiet (a shutdown shows no blocking box). True when made.
bool make_stop_backup(const QString &databasePath, const QDateTime &now, bool quiet);

}  // namespace velmora
