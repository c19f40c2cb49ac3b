// FileListBox: the files of one folder whose names match a pattern such as
// "*.bmp" (case-insensitive; several patterns separated by ";"), sorted by
// name without regard to case. A single-selection ListBox: ListIndex is the
// highlighted file.
#pragma once

#include <string>

#include "ui/list_box.h"

namespace mirvak::ui {

class FileListBox : public ListBox {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    std::string Path() const { return path_; }
    // Sets the folder and re-reads it (ListIndex -1). A missing folder lists nothing.
    void SetPath(const std::string& folder);
    void SetPattern(const std::string& pattern);  // re-reads the folder
    // Re-reads the folder: ListIndex -1.
    void Refresh();
    // A folder's files as SetPath would list them, read without showing
    // them, for SwapListing to put in place without taking memory.
    struct Listing {
        std::string path;
        PreparedRows rows;
    };
    Listing ReadListing(const std::string& folder) const;
    // The listing's folder and files in place of the list's, which go into
    // listing (ListIndex -1); takes no memory of its own, as SwapRows, and
    // the folder goes with the files (listing.rows.swapped).
    void SwapListing(Listing& listing);
    // The highlighted file's name without folder; "" when ListIndex is -1.
    std::string FileName() const;

private:
    std::string path_;
    std::string pattern_ = "*.*";
};

}  // namespace mirvak::ui
