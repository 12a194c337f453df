#include "shell/data_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace cuiling;

// An installed tree: the program's folder games/ and the data folder the build points it to.
class TestDataFiles : public QObject {
    Q_OBJECT

private slots:
    void lookup_data();
    void lookup();
};

void TestDataFiles::lookup_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("beside");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("expected"); // "beside" or "installed"

    QTest::newRow("guide beside the program") << "help.html" << true << false << "beside";
    QTest::newRow("guide installed") << "help.html" << false << true << "installed";
    QTest::newRow("beside wins over installed") << "help.html" << true << true << "beside";
    QTest::newRow("missing everywhere: beside") << "help.html" << false << false << "beside";
    QTest::newRow("sound folder installed") << "wav" << false << true << "installed";
    QTest::newRow("sound folder beside") << "wav" << true << true << "beside";
}

void TestDataFiles::lookup() {
    QFETCH(QString, name);
    QFETCH(bool, beside);
    QFETCH(bool, installed);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString program = root.filePath(QStringLiteral("games"));
    const QString data = QDir::cleanPath(program + QStringLiteral("/" CUILING_DATA_FROM_PROGRAM));
    QVERIFY(QDir().mkpath(program));
    QVERIFY(QDir().mkpath(data));
    const auto make = [&](const QString& folder) {
        const QString path = folder + QLatin1Char('/') + name;
        if (name.endsWith(QStringLiteral(".html"))) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir().mkpath(path));
        }
    };
    if (beside)
        make(program);
    if (installed)
        make(data);

    const QString want =
        (expected == QStringLiteral("beside") ? program : data) + QLatin1Char('/') + name;
    QCOMPARE(dataPath(program, name), want);
}

QTEST_GUILESS_MAIN(TestDataFiles)
#include "tst_data_files.moc"
