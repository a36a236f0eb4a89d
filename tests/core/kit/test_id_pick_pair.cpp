/*
 * Tests IdPickPair, which links an id line edit and a text combo through lookups, so that setting
 * either side fills the other. FakeLookups answers from a fixed map, counts its calls and can be
 * made to throw, and Fixture wires a pair over it with a combo that starts empty. The tests check
 * that each change costs one lookup and never echoes back, that a miss empties both sides, that a
 * failure is reported rather than thrown, and that fill_pick_list keeps the shown text. The last
 * tests run the pair over real database lookups, including what happens while an id is typed and
 * when the field is left.
 */
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMap>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/db/lookups.h"
#include "core/kit/id_pick_pair.h"
#include "core/kit/pick_list.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// A lookup over a fixed map that counts its calls.
struct FakeLookups {
    // Ids 1 and 2 have texts; the combo's third item "bez id" has no id here.
    QMap<QString, QString> texts{{QStringLiteral("1"), QStringLiteral("v sóle")}, {QStringLiteral("2"), QStringLiteral("vo dvojici")}};
    int gets = 0, finds = 0;
    // When set, both lookups throw, to test how a failure is reported.
    bool fail = false;

    IdPickPair::Lookup textById()
    {
        return [this](const QString &id) -> std::optional<QString> {
            ++gets;
            if (fail) throw std::runtime_error("database gone");
            if (!texts.contains(id)) return std::nullopt;
            return texts.value(id);
        };
    }
    IdPickPair::Lookup idByText()
    {
        return [this](const QString &text) -> std::optional<QString> {
            ++finds;
            if (fail) throw std::runtime_error("database gone");
            // QMap::key returns an empty QString when no entry has this text, which is taken as
            // not found.
            const QString id = texts.key(text);
            if (id.isEmpty()) return std::nullopt;
            return id;
        };
    }
};

struct Fixture {
    explicit Fixture(bool editable)
    {
        combo.setEditable(editable);
        combo.addItems({QStringLiteral("v sóle"), QStringLiteral("vo dvojici"), QStringLiteral("bez id")});
        // No item is selected at first; an editable combo also has its edit text cleared, so both
        // sides start empty.
        combo.setCurrentIndex(-1);
        if (editable) combo.setEditText(QString());
        // The lookups capture &lookups, which the Fixture owns, so they stay valid for the
        // Fixture's life.
        pair = new IdPickPair(&edit, &combo, lookups.textById(), lookups.idByText());
    }
    QLineEdit edit;
    QComboBox combo;
    FakeLookups lookups;
    IdPickPair *pair;
};

}  // namespace

class TestIdPickPair : public QObject {
    Q_OBJECT
private slots:
    void eachSideUpdatesTheOtherOnce_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::newRow("no typing") << false;
        QTest::newRow("editable") << true;
    }
    void eachSideUpdatesTheOtherOnce()
    {
        QFETCH(bool, editable);
        Fixture f(editable);
        QSignalSpy idSpy(&f.edit, &QLineEdit::textChanged);
        QSignalSpy textSpy(&f.combo, &QComboBox::currentTextChanged);

        // Setting the id costs one textById call, and the combo shows the text without writing the
        // id back.
        f.edit.setText(QStringLiteral("2"));
        QCOMPARE(f.combo.currentText(), QStringLiteral("vo dvojici"));
        QCOMPARE(f.edit.text(), QStringLiteral("2"));
        QCOMPARE(f.lookups.gets, 1);
        QCOMPARE(f.lookups.finds, 0);
        QCOMPARE(textSpy.count(), 1);  // the dialog's own handler still hears the change

        // setComboText costs one idByText call and no further textById call. idSpy counts two
        // changes, the "2" set above and the "1" written now.
        IdPickPair::setComboText(&f.combo, QStringLiteral("v sóle"));
        QCOMPARE(f.edit.text(), QStringLiteral("1"));
        QCOMPARE(f.lookups.gets, 1);
        QCOMPARE(f.lookups.finds, 1);
        QCOMPARE(idSpy.count(), 2);
    }

    void notFoundEmptiesBothSides_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("fromId");
        QTest::addColumn<QString>("value");
        QTest::newRow("unknown id") << false << true << "9";
        // Text that is not an id at all, typed into the id field.
        QTest::newRow("pasted text in the id field") << true << true << "1 or 1=1";
        QTest::newRow("item without an id") << false << false << "bez id";
        QTest::newRow("typed text without an id") << true << false << "nič";
    }
    void notFoundEmptiesBothSides()
    {
        QFETCH(bool, editable);
        QFETCH(bool, fromId);
        QFETCH(QString, value);
        Fixture f(editable);
        f.edit.setText(QStringLiteral("2"));  // both sides hold a value first
        const int gets = f.lookups.gets, finds = f.lookups.finds;
        if (fromId)
            f.edit.setText(value);
        else
            IdPickPair::setComboText(&f.combo, value);
        QCOMPARE(f.edit.text(), QString());
        QCOMPARE(f.combo.currentText(), QString());
        // Exactly one lookup is made for the new value, whichever side it came from.
        QCOMPARE(f.lookups.gets + f.lookups.finds, gets + finds + 1);
    }

    void anEmptiedSideTriggersNothing()
    {
        Fixture f(false);
        f.edit.setText(QStringLiteral("1"));
        const int calls = f.lookups.gets + f.lookups.finds;
        // Clearing the id leaves the combo text in place and makes no lookup.
        f.edit.clear();
        QCOMPARE(f.combo.currentText(), QStringLiteral("v sóle"));
        f.edit.setText(QStringLiteral("2"));
        // Unselecting the combo leaves the id in place, so only the lookup for "2" is added.
        f.combo.setCurrentIndex(-1);
        QCOMPARE(f.edit.text(), QStringLiteral("2"));
        QCOMPARE(f.lookups.gets + f.lookups.finds, calls + 1);
    }

    void aFailingLookupIsReportedNotThrown()
    {
        test::Script script;
        Fixture f(false);
        f.lookups.fail = true;
        f.edit.setText(QStringLiteral("1"));
        f.combo.setCurrentIndex(1);
        // One error is reported per failed lookup, one for the id and one for the combo; inputs
        // holds the value that was looked up.
        QCOMPARE(script.errors.size(), 2);
        QVERIFY(script.errors[0].message.contains(QStringLiteral("database gone")));
        QCOMPARE(script.errors[0].inputs, QStringLiteral("1"));
    }

    // Refilling on every activation keeps what the dialog shows and wakes no
    // handler; a text no longer listed is no longer shown.
    void refillKeepsTheShownText_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::newRow("no typing") << false;
        QTest::newRow("editable") << true;
    }
    void refillKeepsTheShownText()
    {
        QFETCH(bool, editable);
        Fixture f(editable);
        f.edit.setText(QStringLiteral("2"));
        QSignalSpy textSpy(&f.combo, &QComboBox::currentTextChanged);
        const int calls = f.lookups.gets + f.lookups.finds;
        // The item list is replaced; the shown text is still listed, so it stays, with no signal
        // and no lookup.
        fill_pick_list(&f.combo, {QStringLiteral("a"), QStringLiteral("vo dvojici"), QStringLiteral("b")});
        QCOMPARE(f.combo.count(), 3);
        QCOMPARE(f.combo.itemText(0), QStringLiteral("a"));
        QCOMPARE(f.combo.currentText(), QStringLiteral("vo dvojici"));
        QCOMPARE(f.edit.text(), QStringLiteral("2"));
        QCOMPARE(textSpy.count(), 0);
        QCOMPARE(f.lookups.gets + f.lookups.finds, calls);
        if (editable) {  // a typed text does not become an item
            QComboBox plain;
            plain.setEditable(true);
            fill_pick_list(&plain, {QStringLiteral("a")});
            plain.setEditText(QStringLiteral("napísané"));
            // Return in an editable combo does not add the typed text as an item.
            QTest::keyClick(plain.lineEdit(), Qt::Key_Return);
            QCOMPARE(plain.count(), 1);
        }

        // Once the shown text is no longer listed, a combo without typing has no current item.
        fill_pick_list(&f.combo, {QStringLiteral("a")});
        QCOMPARE(f.combo.count(), 1);
        if (!editable) QCOMPARE(f.combo.currentIndex(), -1);
        fill_pick_list(&f.combo, {});
        QCOMPARE(f.combo.count(), 0);
    }

    // In a club whose motor aircraft are 11 to 14, "12" can be typed: the
    // "1" stays while some id starts with it; what no id starts with goes at
    // once, and a start left behind goes when the field is left.
    void typedIdStaysWhileSomeIdStartsWithIt()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        // Aircraft 11 to 14 are motor aircraft, and 20 is a glider because bezmoto is true for it.
        for (int n : {11, 12, 13, 14, 20})
            db.insert(QStringLiteral("lietadlo"), {{QStringLiteral("ID"), n},
                                                   {QStringLiteral("imatrikulacia"), QStringLiteral("OM-%1").arg(n)},
                                                   {QStringLiteral("bezmoto"), n == 20}});
        db.insert(QStringLiteral("osoba"), {{QStringLiteral("ID"), 105}, {QStringLiteral("spojene_pole"), QStringLiteral("Novák Ján")}});
        QWidget window;
        auto *aircraft = new QLineEdit(&window);
        auto *registrations = new QComboBox(&window);
        auto *member = new QLineEdit(&window);
        auto *names = new QComboBox(&window);
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w : {static_cast<QWidget *>(aircraft), static_cast<QWidget *>(registrations), static_cast<QWidget *>(member),
                           static_cast<QWidget *>(names)})
            layout->addWidget(w);
        fill_pick_list(registrations, {QStringLiteral("OM-11"), QStringLiteral("OM-12"), QStringLiteral("OM-13"), QStringLiteral("OM-14")});
        fill_pick_list(names, {QStringLiteral("Novák Ján")});
        new IdPickPair(aircraft, registrations, aircraft_lookup(db, AircraftKind::Motor));
        new IdPickPair(member, names, member_lookup(db));
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        aircraft->setFocus();
        QTest::keyClick(aircraft, Qt::Key_1);
        QCOMPARE(aircraft->text(), QStringLiteral("1"));
        // "1" is no id, so the combo stays empty, but the text stays because 11 to 14 start with
        // it.
        QCOMPARE(registrations->currentText(), QString());
        QTest::keyClick(aircraft, Qt::Key_2);
        QCOMPARE(aircraft->text(), QStringLiteral("12"));
        QCOMPARE(registrations->currentText(), QStringLiteral("OM-12"));
        // 20 is a glider: no motor aircraft starts with "2".
        aircraft->clear();
        QTest::keyClick(aircraft, Qt::Key_2);
        // Every motor id starts with "1", so the "2" is removed at once.
        QCOMPARE(aircraft->text(), QString());
        // A start chosen over from the list stays the chosen id.
        QTest::keyClick(aircraft, Qt::Key_1);
        // Picking OM-13 replaces the typed "1" with 13, and leaving the field keeps it.
        registrations->setCurrentIndex(2);
        QCOMPARE(aircraft->text(), QStringLiteral("13"));
        member->setFocus(Qt::TabFocusReason);
        QCOMPARE(aircraft->text(), QStringLiteral("13"));

        QTest::keyClicks(member, QStringLiteral("10"));
        // "10" stays while typing, because the member id 105 starts with it.
        QCOMPARE(member->text(), QStringLiteral("10"));
        // A message box taking the focus is no leaving.
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(member, &away);
        QCOMPARE(member->text(), QStringLiteral("10"));
        // Tabbing away is leaving: no member has id 10, so both sides are emptied.
        aircraft->setFocus(Qt::TabFocusReason);
        QCOMPARE(member->text(), QString());
        QCOMPARE(names->currentText(), QString());
        member->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(member, QStringLiteral("105"));
        QCOMPARE(names->currentText(), QStringLiteral("Novák Ján"));
        aircraft->setFocus(Qt::TabFocusReason);
        // 105 is a full id, so it stays after the field is left.
        QCOMPARE(member->text(), QStringLiteral("105"));
        QVERIFY(script.errors.isEmpty());
    }

    // The pair over the database lookups, as a member dialog wires it.
    void memberPairOnTheDatabase()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        db.insert(QStringLiteral("osoba"), {{QStringLiteral("ID"), 1}, {QStringLiteral("spojene_pole"), QStringLiteral("Novák Ján")}});
        // Gives a second member the same name with JIK X, so the two shown texts differ only after
        // the slash.
        db.insert(QStringLiteral("osoba"), {{QStringLiteral("ID"), 2},
                                            {QStringLiteral("spojene_pole"), QStringLiteral("Novák Ján")},
                                            {QStringLiteral("JIK"), QStringLiteral("X")}});
        QLineEdit edit;
        QComboBox combo;
        combo.setEditable(true);
        new IdPickPair(&edit, &combo, member_lookup(db));
        edit.setText(QStringLiteral("2"));
        // The text shows the name, a slash and the JIK; typing the name with an empty JIK then
        // finds id 1.
        QCOMPARE(combo.currentText(), QStringLiteral("Novák Ján/X"));
        combo.setEditText(QStringLiteral("Novák Ján/"));
        QCOMPARE(edit.text(), QStringLiteral("1"));
        edit.setText(QStringLiteral("1 or 1=1"));
        QCOMPARE(edit.text(), QString());
        QCOMPARE(combo.currentText(), QString());

        // A price pair follows the aircraft the dialog currently holds.
        db.insert(QStringLiteral("cena"), {{QStringLiteral("ID"), 1},
                                           {QStringLiteral("id_lietadlo"), 5},
                                           {QStringLiteral("typ_ceny"), QStringLiteral("aeroklubová")},
                                           {QStringLiteral("cena_"), QStringLiteral("12.50")}});
        QLineEdit aircraft, priceId;
        QComboBox prices;
        prices.setEditable(true);
        // The aircraft id is read through the callable at each lookup, so prices follow whatever
        // aircraft the dialog holds at that moment.
        new IdPickPair(&priceId, &prices, price_lookup(db, [&aircraft] { return aircraft.text(); }));
        priceId.setText(QStringLiteral("1"));
        QCOMPARE(priceId.text(), QString());  // no aircraft chosen yet
        aircraft.setText(QStringLiteral("5"));
        priceId.setText(QStringLiteral("1"));
        // A price is shown as its type followed by its amount in parentheses.
        QCOMPARE(prices.currentText(), QStringLiteral("aeroklubová (12.50)"));
    }
};

VELMORA_TEST_MAIN(TestIdPickPair)
#include "test_id_pick_pair.moc"
