#pragma once

namespace zerv {

// What a delete, recall, purge or rename cascade did: its caller writes audit rows only for Done.
enum class CascadeResult { Done, Declined, Failed };

} // namespace zerv
