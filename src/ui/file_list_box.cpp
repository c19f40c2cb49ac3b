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

void FileListBox::Refresh() {
    std::vector<std::string> names;
    if (!path_.empty()) {
        QDir dir(QString::fromStdString(path_));
        if (dir.exists()) {
            QStringList filters;
            for (const QString& p : QString::fromStdString(pattern_).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                filters << p.trimmed();
            if (filters.isEmpty()) filters << QStringLiteral("*");
            // Without QDir::CaseSensitive the name filters ignore letter case.
            const QStringList files =
                dir.entryList(filters, QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
            names.reserve(files.size());
            for (const QString& f : files) names.push_back(f.toStdString());
        }
    }
    SetRows(std::move(names));
}

std::string FileListBox::FileName() const { return List(ListIndex()); }

}  // namespace mirvak::ui
