#pragma once

// Calls of the C library bent for tests: a folder that acts as FAT or NFS
// does, and a symbolic link swapped in for a file the moment the program has
// looked at it. Linked into a test program, the library comes before the C
// library, so Qt's calls pass through it too. Preloaded into the program
// itself (LD_PRELOAD), it takes its settings from the environment:
//   DUDOZIVE_SHIM_REFUSE=unnamed,noreplace,links,fatnames   what refuse() takes
//   DUDOZIVE_SHIM_SWAP=NAME:TARGET:ARMFILE          swapInLink(), the number of
//       looks read from ARMFILE whenever one appears; the file is removed then,
//       and the looks counted from that look on.
//   DUDOZIVE_SHIM_FULL=FOLDER:FLAGFILE               while FLAGFILE exists, a
//       write() to a regular file in FOLDER fails with ENOSPC, as on a full
//       disk; renames and removals still work, as they do there.
namespace FileSystemShim {

enum Refusal : unsigned {
    // open() with O_TMPFILE fails with EOPNOTSUPP, as on FAT, exFAT and NFS.
    UnnamedFiles = 1,
    // renameat2() with RENAME_NOREPLACE fails with EINVAL, as on NFS and FAT through FUSE.
    NoReplaceRename = 2,
    // link() and linkat() fail with EPERM, as on FAT.
    HardLinks = 4,
    // A name with a character FAT cannot hold (" * < > ? |) is not made:
    // creating, linking or renaming to it fails with EINVAL.
    FatNames = 8,
};

// What every folder refuses from now on; 0 for nothing.
void refuse(unsigned refusals);

// The file systems a scout's folder may lie on, by what they refuse.
struct FolderKind
{
    const char *name;
    unsigned refusals;
};
inline constexpr FolderKind folderKinds[] = {
    {"ext4", 0},
    {"FAT", UnnamedFiles},
    {"NFS", UnnamedFiles | NoReplaceRename},
    {"FAT through FUSE", UnnamedFiles | NoReplaceRename | HardLinks},
};

// From now on a folder made in folder (an absolute path without links; empty
// for none) fails with EPERM, as where a file system takes files but no folders.
void refuseFoldersIn(const char *folder);

// After the looks-th look (a stat, access, readlink or open) at a path whose
// last part is name, the file of that name is replaced by a symbolic link to
// target, before the call that looked returns.
void swapInLink(const char *name, const char *target, int looks);
// Whether the link of the last swapInLink() has been put in.
bool linkSwappedIn();
// No link is swapped in any more.
void cancelSwap();

} // namespace FileSystemShim
