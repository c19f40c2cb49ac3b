#include "ui/file_list_box.h"

#include <QDir>
#include <QStringList>

namespace mirvak::ui {

FileListBox::FileListBox(QWidget* parent) : ListBox(parent, SelectMode::Single) {}

void FileListBox::SetPath(const std::string& folder) {
    path_ = folder;
    Refresh();
}

void FileListBox::SetPattern(const std::string& pattern) {
    pattern_ = pattern;
    Refresh();
}

namespace {

// The files of folder whose names match pattern, sorted by name.
std::vector<std::string> MatchingFiles(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    if (folder.empty()) return names;
    QDir dir(QString::fromStdString(folder));
    if (!dir.exists()) return names;
    QStringList filters;
    for (const QString& p : QString::fromStdString(pattern).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        filters << p.trimmed();
    if (filters.isEmpty()) filters << QStringLiteral("*");
    // Without QDir::CaseSensitive the name filters ignore letter case.
    const QStringList files = dir.entryList(filters, QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    names.reserve(files.size());
    for (const QString& f : files) names.push_back(f.toStdString());
    return names;
}

}  // namespace

void FileListBox::Refresh() { SetRows(MatchingFiles(path_, pattern_)); }

FileListBox::Listing FileListBox::ReadListing(const std::string& folder) const {
    return {folder, PrepareRows(MatchingFiles(folder, pattern_))};
}

void FileListBox::SwapListing(Listing& listing) {
    // The folder follows the files also when the view's reset lets a want
    // of memory out.
    struct Follow {
        FileListBox& box;
        Listing& listing;
        bool swapped;
        ~Follow() {
            if (listing.rows.swapped != swapped) box.path_.swap(listing.path);
        }
    } follow{*this, listing, listing.rows.swapped};
    SwapRows(listing.rows);
}

std::string FileListBox::FileName() const { return List(ListIndex()); }

}  // namespace mirvak::ui
