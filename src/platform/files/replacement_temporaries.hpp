#pragma once
// Where a file's new version is written before it replaces the old one, and the
// removal of the ones a writer left behind when it was killed.
//
// A temporary sits beside the file it replaces, hidden, and its name carries the
// writer's process id and the time that process started, so that a later reader
// or writer can tell a temporary whose writer is gone even when its process id
// has been given to another process since.

#include <string>

namespace vanto {

// The file that replacing `name` really replaces: a symbolic link is followed
// (its target taken relative to the link's directory) to the file it names,
// which need not exist yet. Answers "" and sets `error` (ELOOP) when the links
// do not end.
std::string fileBehindLinks(const std::string& name, int& error);

// The path of this process's temporary number `attempt` for `file`.
std::string temporaryPathFor(const std::string& file, unsigned attempt);

// Removes the temporaries beside `name`, and beside the file its links lead to,
// whose writers are gone. This process replaces one file at a time and never
// while it looks, so its own temporaries are stale too. Failures are ignored:
// a directory that cannot be read or changed keeps them.
void removeStaleTemporaries(const std::string& name);

}  // namespace vanto
