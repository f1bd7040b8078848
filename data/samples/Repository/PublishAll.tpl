{{! Publishes every page of the site. !}}
{{Publish Template='Home'}}
{{Publish Template='News'}}
{{Publish Template='Contact'}}
