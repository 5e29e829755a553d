#pragma once
// PNG files of RGBA pixels, rows from the top: screenshots out, and back in for checks.

#include <string>
#include <vector>

namespace engine {

/// Empty on success, else why not.
std::string WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);
/// The pixels, or empty with `error` set.
std::vector<unsigned char> ReadPng(const std::string& path, int& width, int& height, std::string& error);

}  // namespace engine
