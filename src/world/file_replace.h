#pragma once

#include <string>
#include <utility>
#include <vector>

// Writes each (path, text) pair to a temporary file next to its path and, only when every one of
// them was written whole, renames them over their paths: a failed write (a full disk, a file size
// limit, a folder that cannot be written) leaves every old file as it was. False, with the path
// that failed, otherwise.
bool ReplaceFiles(const std::vector<std::pair<std::string, std::string>>& files, std::string& failedPath);
