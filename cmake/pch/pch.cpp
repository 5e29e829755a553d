// The one source of the targets that own a precompiled header (CMakeLists.txt): the libraries
// and test programs reuse theirs.
