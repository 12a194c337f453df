#pragma once

#include "shell/set_frm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "type_text.h"

// Sets up a match in the settings window as a player would: a name, the normal difficulty, the
// stake level picked from the list, OK.
inline void fillSettings(QWidget* settings, const QString& name, int level) {
    typeText(settings->findChild<QLineEdit*>(QStringLiteral("Text1")), name);
    QTest::mouseClick(settings->findChild<QRadioButton*>(QStringLiteral("Option1(1)")),
                      Qt::LeftButton);
    auto* levels = settings->findChild<QComboBox*>(QStringLiteral("Combo1"));
    levels->setCurrentIndex(level);
    emit levels->activated(level);
    QTest::mouseClick(settings->findChild<QPushButton*>(QStringLiteral("Command1")),
                      Qt::LeftButton);
}
