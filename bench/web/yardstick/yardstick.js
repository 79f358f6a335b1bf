// The happy path of the page's formula: the diluent is S - V, the rate
// P / D x S, for numbers typed with a comma or a period.
const field = (id) => document.getElementById(id);
const value = (id) => Number(field(id).value.trim().replace(',', '.'));

function calculer() {
  const dose = value('dose');
  const ampouleVolume = value('ampouleVolume');
  const hourlyDose = value('hourlyDose');
  const syringeVolume = value('syringeVolume');
  field('result').textContent =
      `Diluer la ou les ampoules dans ${syringeVolume - ampouleVolume} ml\n` +
      `Débit = ${hourlyDose / dose * syringeVolume} ml/h`;
}

field('calculer').addEventListener('click', calculer);
document.documentElement.dataset.ready = 'true';
field('dose').focus();
performance.mark('seringue-interactive');
