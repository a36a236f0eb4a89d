#pragma once
// "Nová" > "Pre obdobie": the questions, the offered backup, the new period
// written, then the compaction.
namespace velmora {

// Only the supervisor gets past the first line.
void create_period_database();

}  // namespace velmora
